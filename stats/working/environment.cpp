#include "stats/working/environment.hpp"

#if TAVRIX_HAVE_X87
#include "stats/working/x87_environment.hpp"
#endif

namespace tavrix::working {

#if TAVRIX_HAVE_X87
// Out of line on purpose: a call boundary guarantees that no value of the
// caller is being computed on the x87 stack while the flags are cleared.
void x87::resetToDefault() {
  clearStatus();
  loadControlWord(kDefaultControlWord);
}
#endif

void resetEnvironment() noexcept {
#if TAVRIX_WORKING_X87
  x87::resetToDefault();
#endif
}

}  // namespace tavrix::working
