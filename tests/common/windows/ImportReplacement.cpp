// Rewrites an entry of a loaded module's import address table, through which every call of
// that module to an imported function goes.
#include "ImportReplacement.h"

#include <string.h>
#include <windows.h>

void *ModuleHolding(const void *address) {
    HMODULE module = nullptr;
    // The address may lie anywhere inside the module, and the reference count stays as it was, so
    // the caller has no FreeLibrary to match and the result does not keep the module loaded.
    const DWORD flags =
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExA(flags, static_cast<const char *>(address), &module)) return nullptr;
    return module;
}

void *ReplaceImport(void *module, const char *dll, const char *function, void *replacement) {
    // A module handle is the address the image is mapped at, so adding an image-relative address
    // to base gives a pointer.
    unsigned char *base = static_cast<unsigned char *>(module);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return nullptr;
    for (auto *entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        // The names are in the lookup table; the address table beside it holds the bound
        // addresses, one for each name.
        if (_stricmp(reinterpret_cast<const char *>(base + entry->Name), dll) != 0 ||
            entry->OriginalFirstThunk == 0) {
            // Without a lookup table the names are gone, as the loader has overwritten the address
            // table. The search goes on, since a later descriptor may name the same DLL.
            continue;
        }
        const auto *names =
            reinterpret_cast<const IMAGE_THUNK_DATA *>(base + entry->OriginalFirstThunk);
        auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal holds a number here, not the address of a name, so it must be
            // passed over before byName is formed.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto *byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (strcmp(reinterpret_cast<const char *>(byName->Name), function) != 0) continue;
            DWORD protection = 0;
            // The loader may have left the table read-only. If it cannot be made writable, the
            // import stays as it was.
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                                &protection)) {
                return nullptr;
            }
            void *previous = reinterpret_cast<void *>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            // Restores the earlier protection; the call fails without a place for the old value,
            // so the variable serves twice.
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return previous;
        }
    }
    return nullptr;
}
