#include "engine/device/stack_trace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/global.h"

namespace ormo::engine {
namespace {

constexpr int kMaxFrames = 64;

struct Sources {
  std::mutex mutex;
  std::shared_ptr<const std::function<std::string()>> script;
};
Global<Sources> sources;

std::string Demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                    &std::free);
  return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

// The program's own functions, from the symbol table of its file. The program exports none of them (an
// export table of every function would cost the start-up its size in memory and the dynamic linker a look
// at it for every symbol of every library), so the dynamic linker cannot name them; the file's own table
// can, unless it was stripped. Read on the first trace that needs it; the file stays mapped, and only the
// pages a lookup touches are read.
class ProgramSymbols {
 public:
  static const ProgramSymbols& Instance() {
    static const ProgramSymbols* const made = new ProgramSymbols;
    return *made;
  }

  // The name of the function around `address`, given the program's load address, and how far into it the
  // address is; null when none is known.
  const char* Find(uintptr_t address, uintptr_t base, uintptr_t& into) const {
    // A position-independent program's symbols count from where it was loaded; another's are addresses.
    const uintptr_t offset = relative_ ? address - base : address;
    auto after = std::upper_bound(functions_.begin(), functions_.end(), offset,
                                  [](uintptr_t at, const Function& f) { return at < f.start; });
    if (after == functions_.begin()) return nullptr;
    const Function& found = *std::prev(after);
    if (offset >= found.start + std::max<uintptr_t>(found.size, 1)) return nullptr;
    into = offset - found.start;
    return names_ + found.name;
  }

 private:
  struct Function {
    uintptr_t start, size;
    uint32_t name;
  };

  ProgramSymbols() {
    const int file = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    struct stat facts {};
    void* mapped = fstat(file, &facts) == 0 && facts.st_size > 0
                       ? mmap(nullptr, size_t(facts.st_size), PROT_READ, MAP_PRIVATE, file, 0)
                       : MAP_FAILED;
    close(file);
    if (mapped == MAP_FAILED) return;
    const auto* bytes = static_cast<const unsigned char*>(mapped);
    const size_t size = size_t(facts.st_size);
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes);
    if (size < sizeof(Elf64_Ehdr) || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
        header->e_ident[EI_CLASS] != ELFCLASS64 || header->e_shentsize != sizeof(Elf64_Shdr) ||
        header->e_shoff + size_t(header->e_shnum) * sizeof(Elf64_Shdr) > size)
      return;
    relative_ = header->e_type == ET_DYN;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
      const Elf64_Shdr& table = sections[i];
      if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum) continue;
      const Elf64_Shdr& strings = sections[table.sh_link];
      if (table.sh_offset + table.sh_size > size || strings.sh_offset + strings.sh_size > size ||
          strings.sh_size == 0)
        return;
      names_ = reinterpret_cast<const char*>(bytes + strings.sh_offset);
      const auto* symbols = reinterpret_cast<const Elf64_Sym*>(bytes + table.sh_offset);
      for (size_t k = 0; k < table.sh_size / sizeof(Elf64_Sym); ++k) {
        const Elf64_Sym& symbol = symbols[k];
        if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && symbol.st_value != 0 &&
            symbol.st_name < strings.sh_size)
          functions_.push_back({symbol.st_value, symbol.st_size, symbol.st_name});
      }
      // The string table must end in a terminator for every name to end inside it.
      if (names_[strings.sh_size - 1] != 0) functions_.clear();
      std::sort(functions_.begin(), functions_.end(),
                [](const Function& a, const Function& b) { return a.start < b.start; });
      return;
    }
  }

  const char* names_ = nullptr;
  bool relative_ = true;
  std::vector<Function> functions_;
};

bool InProgram(const Dl_info& info) {
  static const void* const program = [] {
    Dl_info own{};
    return dladdr(reinterpret_cast<void*>(&InProgram), &own) ? own.dli_fbase : nullptr;
  }();
  return program && info.dli_fbase == program;
}

// "function + offset (module)" where the symbol is known, else "module + offset", else the address.
std::string FrameText(void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0) return fmt::format("{}", address);
  const auto at = reinterpret_cast<uintptr_t>(address);
  const char* module = info.dli_fname ? info.dli_fname : "?";
  if (const char* slash = std::strrchr(module, '/')) module = slash + 1;
  const auto base = reinterpret_cast<uintptr_t>(info.dli_fbase);
  if (info.dli_sname && info.dli_saddr)
    return fmt::format("{} + {:#x} ({})", Demangled(info.dli_sname),
                       at - reinterpret_cast<uintptr_t>(info.dli_saddr), module);
  if (uintptr_t into = 0; InProgram(info))
    if (const char* name = ProgramSymbols::Instance().Find(at, base, into))
      return fmt::format("{} + {:#x} ({})", Demangled(name), into, module);
  return fmt::format("{} + {:#x}", module, at - base);
}

// Not inlined, so that the frames to skip are always this one and its caller's.
[[gnu::noinline]] std::string NativeFrames(int skip) {
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  std::string text;
  for (int i = std::max(skip, 0); i < count; ++i) {
    text += FrameText(frames[i]);
    text += '\n';
  }
  return text;
}

// The frames of this file and of the caller's call come off too; a skip beyond the stack leaves nothing.
int Skipping(int skip) { return std::clamp(skip, 0, kMaxFrames) + 2; }

}  // namespace

std::string StackTrace::Script() {
  std::shared_ptr<const std::function<std::string()>> script;
  {
    Sources& s = *sources;
    const std::lock_guard lock(s.mutex);
    script = s.script;
  }
  std::string text = script ? (*script)() : std::string();
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

std::string StackTrace::Current(int skip) { return Script() + NativeFrames(Skipping(skip)); }

bool StackTrace::hasScriptSource() {
  Sources& s = *sources;
  const std::lock_guard lock(s.mutex);
  return s.script != nullptr;
}

void StackTrace::SetScriptSource(std::function<std::string()> source) {
  Sources& s = *sources;
  const std::lock_guard lock(s.mutex);
  s.script = source ? std::make_shared<const std::function<std::string()>>(std::move(source)) : nullptr;
}

}  // namespace ormo::engine
