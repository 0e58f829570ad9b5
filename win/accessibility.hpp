// Names and descriptions for screen readers, through the system's dynamic
// annotation: a multi-line edit box has no name of its own without a label,
// and a description is not part of any control.
#pragma once

#include <windows.h>

namespace tavrix::win {

// Sets the control's accessible name (unless null) and description. Does
// nothing where the annotation service is not available.
void annotate(HWND control, const wchar_t* name, const wchar_t* description);

// Removes the annotations of a control that is about to be destroyed.
void removeAnnotations(HWND control);

// Lets go of the annotation service and COM, at the end of the program.
void stopAccessibility();

}  // namespace tavrix::win
