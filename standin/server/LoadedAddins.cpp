// The add-in libraries a scenario has loaded, and the names of their exports.
#include "LoadedAddins.h"

namespace {

// The exports of the two add-in kinds, as the binary interface lists them.
const char *const kExtensionManagerExports[] = {"MainEntryPoint", "EMHandlerProc"};
const char *const kDatabaseHookExports[] = {"MainEntryPoint", "kivoTerm", "kivoNoteOpen",
                                            "kivoNoteUpdate", "kivoDbStampNotes"};

}  // namespace

// The returned reference points into the vector, so a later add may move the entries and leave it
// dangling. The NativeLibrary object itself stays where it is, since only its owning pointer
// moves.
LoadedAddins::Addin &LoadedAddins::add(scenario::AddinKind kind, const std::string &baseName,
                                       std::unique_ptr<NativeLibrary> library) {
    addins_.push_back(Addin{kind, baseName, std::move(library)});
    return addins_.back();
}

LoadedAddins::Addin *LoadedAddins::last(scenario::AddinKind kind) {
    // Searches from the newest entry back. An unloaded add-in still counts, as isLoaded is not
    // asked here.
    for (auto it = addins_.rbegin(); it != addins_.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

std::string LoadedAddins::exportAt(const void *address) const {
    // symbol gives null for an export a library lacks, so without this test a null address would
    // match the first missing name.
    if (!address) return "";
    for (const Addin &addin : addins_) {
        if (!addin.library->isLoaded()) continue;
        auto check = [&](const char *name) { return addin.library->symbol(name) == address; };
        // Both kinds export MainEntryPoint; the address, not the name, decides which add-in
        // matches.
        if (addin.kind == scenario::AddinKind::ExtensionManager) {
            for (const char *name : kExtensionManagerExports)
                if (check(name)) return name;
        } else {
            for (const char *name : kDatabaseHookExports)
                if (check(name)) return name;
        }
    }
    return "";
}
