/*
 * Walks the images inside one icon resource and gathers those that decode into a single QIcon.
 */
#include "platform/qt/ProgramIcon.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPixmap>

#include "services/ResourceRegistry.h"

QIcon ProgramIcon::FromResources(const ResourceRegistry& resources) {
  const auto bytes = resources.Find("ICO", "128");
  if (!bytes) return {};
  // No copy is made here: the resource bytes must stay valid until the last read below.
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()),
                                            static_cast<qsizetype>(bytes->size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  QIcon icon;
  for (int i = 0; i < reader.imageCount(); ++i) {
    if (!reader.jumpToImage(i)) break;
    const QImage image = reader.read();
    // One undecodable image is skipped without losing the others.
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}
