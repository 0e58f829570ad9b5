// Renders the program's icon at a larger size for the desktop's icon theme:
// every pixel of the picture becomes a square of pixels, so the design stays
// exactly as drawn. Used by the build only.
//
//   icon_render <picture.xpm> <size> <out.png>
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fputs("usage: icon_render <picture.xpm> <size> <out.png>\n", stderr);
    return 2;
  }
  const QImage picture =
      QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
  const int size = std::atoi(argv[2]);
  if (picture.isNull() || picture.width() != picture.height() || size <= 0 ||
      size % picture.width() != 0) {
    std::fprintf(stderr, "icon_render: cannot render %s at %s pixels\n", argv[1], argv[2]);
    return 1;
  }

  const int factor = size / picture.width();
  QImage rendered(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) rendered.setPixel(x, y, picture.pixel(x / factor, y / factor));
  }
  if (!rendered.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "icon_render: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
