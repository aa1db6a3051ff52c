#include "simfileio.h"

namespace vsim {

std::unique_ptr<MemoryFileIo> nativeFileIo() {
  return nullptr;
}

} // namespace vsim
