// What a Linux shared library asks of the dynamic loader, read from its ELF file: its
// dynamic symbols with their versions, the libraries it needs and its run paths.
#ifndef KIVO_TESTS_EMEXT_ELFIMAGE_H
#define KIVO_TESTS_EMEXT_ELFIMAGE_H

#include <string>
#include <vector>

struct ElfSymbol {
    std::string name;
    bool defined;
    bool weak;
    // The version it binds to ("GLIBC_2.14"), empty when unversioned.
    std::string version;
};

struct ElfImage {
    bool valid = false;
    std::vector<ElfSymbol> symbols;
    std::vector<std::string> needed;
    bool hasRunPath = false;
    // Every version named in the library's version needs.
    std::vector<std::string> neededVersions;
};

ElfImage ReadElfImage(const std::string &path);

#endif
