// The floating-point environment the program runs in, through one interface
// for both implementations of the working format.
#pragma once

namespace tavrix::working {

// Puts the environment in the state the program starts in and returns to
// after every floating-point error. With the x87: the default control word
// 0x133F and the status flags clear. The software format uses no hardware
// floating-point state, so then it leaves everything as it is.
void resetEnvironment() noexcept;

}  // namespace tavrix::working
