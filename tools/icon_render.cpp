// Renders the program's icon at a larger size for the desktop's icon theme:
// every pixel of the picture becomes a square of pixels, so the design stays
// exactly as drawn. Used by the build only.
//
//   icon_render <picture.xpm> <size> <out.png> [<background>]
//
// With a background colour (#rrggbb) it renders a maskable icon, as an
// installed web app's launcher cuts it to a circle or a rounded square: the
// background fills the whole image, and the picture, still drawn in whole
// squares, stands in its middle small enough that its corners stay inside the
// central circle of 80% of the size, the part every launcher shows.
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {

// The largest whole scale at which a square picture of `width` pixels,
// centred, has its corners inside the circle of diameter 0.8 * size: its
// diagonal, width * factor * sqrt(2), at most 0.8 * size, in whole numbers.
int safeZoneFactor(int width, int size) {
  int factor = 0;
  while (50LL * (width * (factor + 1LL)) * (width * (factor + 1LL)) <= 16LL * size * size) ++factor;
  return factor;
}

QImage scaled(const QImage& picture, int factor) {
  const int size = picture.width() * factor;
  QImage rendered(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) rendered.setPixel(x, y, picture.pixel(x / factor, y / factor));
  }
  return rendered;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4 && argc != 5) {
    std::fputs("usage: icon_render <picture.xpm> <size> <out.png> [<background>]\n", stderr);
    return 2;
  }
  const QImage picture =
      QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
  const int size = std::atoi(argv[2]);
  const bool maskable = argc == 5;
  const QColor background = maskable ? QColor(QString::fromLatin1(argv[4])) : QColor();
  if (maskable && !background.isValid()) {
    std::fprintf(stderr, "icon_render: %s is no colour\n", argv[4]);
    return 2;
  }
  const int factor = picture.isNull() || size <= 0 ? 0
                     : maskable                    ? safeZoneFactor(picture.width(), size)
                     : size % picture.width() == 0 ? size / picture.width()
                                                   : 0;
  if (factor == 0 || picture.width() != picture.height()) {
    std::fprintf(stderr, "icon_render: cannot render %s at %s pixels\n", argv[1], argv[2]);
    return 1;
  }

  QImage rendered = scaled(picture, factor);
  if (maskable) {
    QImage full(size, size, QImage::Format_ARGB32);
    full.fill(background);
    QPainter painter(&full);
    const int margin = (size - rendered.width()) / 2;
    painter.drawImage(margin, margin, rendered);
    painter.end();
    rendered = full;
  }
  if (!rendered.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "icon_render: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
