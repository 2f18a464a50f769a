// The symbols of an ELF shared library as its file lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ElfSymbol {
    std::string name;
    uint64_t value;  // the address relative to the library's load base
    bool defined;
    bool global;  // global or weak binding
};

// The dynamic symbol table (what the library exports and imports), or the full symbol
// table (every named function and object, hidden ones included). Throws on a file that
// cannot be read as 64-bit ELF.
std::vector<ElfSymbol> read_elf_symbols(const std::string& path, bool dynamic);
