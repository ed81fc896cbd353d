// The add-in libraries a scenario has loaded, and the names of their exports, so that the
// output can say which function the host holds or called.
#ifndef KIVO_STANDIN_SERVER_LOADEDADDINS_H
#define KIVO_STANDIN_SERVER_LOADEDADDINS_H

#include <memory>
#include <string>
#include <vector>

#include "NativeLibrary.h"
#include "Scenario.h"

class LoadedAddins {
public:
    struct Addin {
        scenario::AddinKind kind;
        std::string baseName;
        std::unique_ptr<NativeLibrary> library;
    };

    Addin &add(scenario::AddinKind kind, const std::string &baseName,
               std::unique_ptr<NativeLibrary> library);
    // The add-in of that kind loaded last, or null.
    Addin *last(scenario::AddinKind kind);

    // The name of the export of a loaded add-in at this address (an add-in's own ABI
    // exports only), or "" when none is there.
    std::string exportAt(const void *address) const;

private:
    std::vector<Addin> addins_;
};

#endif
