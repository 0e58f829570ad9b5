#include "stats/fpu.hpp"

namespace tavrix::fpu {

// Out of line on purpose: a call boundary guarantees that no value of the
// caller is being computed on the x87 stack while the flags are cleared.
void resetToDefault() {
  clearStatus();
  loadControlWord(kDefaultControlWord);
}

}  // namespace tavrix::fpu
