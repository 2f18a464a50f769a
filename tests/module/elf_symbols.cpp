#include "elf_symbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

template <class T>
T read_at(const std::vector<char>& file, uint64_t offset) {
    if (offset > file.size() || file.size() - offset < sizeof(T))
        throw std::runtime_error("ELF file too short");
    T value;
    std::memcpy(&value, file.data() + offset, sizeof value);
    return value;
}

}  // namespace

std::vector<ElfSymbol> read_elf_symbols(const std::string& path, bool dynamic) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    const auto header = read_at<Elf64_Ehdr>(file, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        throw std::runtime_error(path + " is not a 64-bit ELF file");

    const uint32_t wanted = dynamic ? SHT_DYNSYM : SHT_SYMTAB;
    std::vector<ElfSymbol> symbols;
    for (uint16_t i = 0; i < header.e_shnum; ++i) {
        const auto section =
            read_at<Elf64_Shdr>(file, header.e_shoff + uint64_t{i} * header.e_shentsize);
        if (section.sh_type != wanted || section.sh_entsize == 0) continue;
        const auto strings = read_at<Elf64_Shdr>(
            file, header.e_shoff + uint64_t{section.sh_link} * header.e_shentsize);
        for (uint64_t at = 0; at + section.sh_entsize <= section.sh_size;
             at += section.sh_entsize) {
            const auto symbol = read_at<Elf64_Sym>(file, section.sh_offset + at);
            if (symbol.st_name == 0 || symbol.st_name >= strings.sh_size) continue;
            const char* name = file.data() + strings.sh_offset + symbol.st_name;
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            symbols.push_back({std::string(name, strnlen(name, strings.sh_size - symbol.st_name)),
                               symbol.st_value, symbol.st_shndx != SHN_UNDEF,
                               binding == STB_GLOBAL || binding == STB_WEAK});
        }
    }
    return symbols;
}
