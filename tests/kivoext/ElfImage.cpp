// A small reader of 64-bit ELF shared libraries: the dynamic symbol table with its version
// indexes, the dynamic section and the version needs, found through the section headers.
#include "ElfImage.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// ReadElfImage loads the whole file into memory and makes one pass over the section headers,
// gathering needed libraries, run paths and version names, then a second over the dynamic symbols.
// Symbols come last because their versions are looked up in the names gathered first. File reads
// go through the two bounded helpers here, and valid is set only once every symbol has been read.
template <typename T>
bool ReadAt(const std::vector<char> &file, size_t offset, T &out) {
    // Subtracting after the first test cannot wrap, whereas offset + sizeof(T) could for a huge
    // offset.
    if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

std::string StringAt(const std::vector<char> &file, const Elf64_Shdr &table, size_t index) {
    const size_t offset = table.sh_offset + index;
    if (index >= table.sh_size || offset >= file.size()) return std::string();
    // The length stops at the end of the file, so a string without a terminator is cut there.
    return std::string(file.data() + offset, strnlen(file.data() + offset, file.size() - offset));
}

}  // namespace

ElfImage ReadElfImage(const std::string &path) {
    ElfImage image;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    Elf64_Ehdr header;
    // A file that could not be opened gives an empty vector, so the header read fails and the
    // image stays invalid.
    if (!ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64) {
        return image;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (size_t i = 0; i < sections.size(); ++i) {
        if (!ReadAt(file, header.e_shoff + i * header.e_shentsize, sections[i])) return image;
    }
    // sh_link is the index of the string table a section uses; at() throws if it is out of range.
    auto linked = [&](const Elf64_Shdr &s) -> const Elf64_Shdr & { return sections.at(s.sh_link); };

    std::map<unsigned, std::string> versionNames;
    const Elf64_Shdr *dynsym = nullptr;
    const Elf64_Shdr *versym = nullptr;
    for (const Elf64_Shdr &s : sections) {
        if (s.sh_type == SHT_DYNSYM) dynsym = &s;
        if (s.sh_type == SHT_GNU_versym) versym = &s;
        if (s.sh_type == SHT_DYNAMIC) {
            for (size_t off = 0; off + sizeof(Elf64_Dyn) <= s.sh_size; off += sizeof(Elf64_Dyn)) {
                Elf64_Dyn d;
                // DT_NULL ends the entries even when the section is larger. The break leaves only
                // this loop, and the remaining sections are still read.
                if (!ReadAt(file, s.sh_offset + off, d) || d.d_tag == DT_NULL) break;
                if (d.d_tag == DT_NEEDED)
                    image.needed.push_back(StringAt(file, linked(s), d.d_un.d_val));
                if (d.d_tag == DT_RPATH || d.d_tag == DT_RUNPATH) image.hasRunPath = true;
            }
        }
        if (s.sh_type == SHT_GNU_verneed) {
            size_t need = s.sh_offset;
            for (unsigned n = 0; n < s.sh_info; ++n) {
                Elf64_Verneed vn;
                if (!ReadAt(file, need, vn)) break;
                // vn_aux, vna_next and vn_next are byte distances from the record that holds them,
                // not file offsets.
                size_t aux = need + vn.vn_aux;
                for (unsigned a = 0; a < vn.vn_cnt; ++a) {
                    Elf64_Vernaux va;
                    if (!ReadAt(file, aux, va)) break;
                    const std::string name = StringAt(file, linked(s), va.vna_name);
                    // vna_other is the number by which the symbol version table refers to this
                    // name.
                    versionNames[va.vna_other] = name;
                    image.neededVersions.push_back(name);
                    aux += va.vna_next;
                }
                need += vn.vn_next;
            }
        }
    }
    if (dynsym == nullptr) return image;

    const size_t count = dynsym->sh_size / sizeof(Elf64_Sym);
    // Entry 0 of an ELF symbol table is reserved and names nothing.
    for (size_t i = 1; i < count; ++i) {
        Elf64_Sym sym;
        if (!ReadAt(file, dynsym->sh_offset + i * sizeof(Elf64_Sym), sym)) return image;
        ElfSymbol symbol;
        symbol.name = StringAt(file, linked(*dynsym), sym.st_name);
        symbol.defined = sym.st_shndx != SHN_UNDEF;
        symbol.weak = ELF64_ST_BIND(sym.st_info) == STB_WEAK;
        Elf64_Half index = 0;
        // The version table runs parallel to the symbols with two bytes each: symbol 5 has its
        // index at byte 10.
        if (versym != nullptr && ReadAt(file, versym->sh_offset + i * sizeof(Elf64_Half), index)) {
            // The top bit only marks a hidden version, so 0x8002 means index 2. An index absent
            // from the needs leaves the version empty.
            auto it = versionNames.find(index & 0x7fff);
            if (it != versionNames.end()) symbol.version = it->second;
        }
        image.symbols.push_back(symbol);
    }
    image.valid = true;
    return image;
}
