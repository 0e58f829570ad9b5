// The face the windows are designed in, "ＭＳ Ｐゴシック", is not found on
// Linux; fontconfig would pick a face without Japanese glyphs and with other
// metrics. The name is mapped to Ume P Gothic, a proportional Japanese Gothic
// face whose "0" is exactly as high as the original's.
#pragma once

#include <QFont>
#include <QString>

namespace tavrix::ui {

inline constexpr char kDesignFaceUtf8[] = "ＭＳ Ｐゴシック";
inline constexpr char kSubstituteFace[] = "Ume P Gothic";

// A font of the design face; the first call installs the substitution.
QFont designFace();

}  // namespace tavrix::ui
