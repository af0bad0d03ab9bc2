// The help pages the build puts beside the program: all of them, as written, with
// every link and picture they use.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include "app/help_desk.h"

namespace tt::app {
namespace {

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(HelpPages, BesideTheProgramWithEveryLinkAndPicture) {
  const QDir beside(QFileInfo(QStringLiteral(TT_APP_EXE)).dir().filePath(QStringLiteral("help")));
  const QDir written(QStringLiteral(TT_HELP_SOURCE_DIR));
  const QStringList pages = written.entryList({QStringLiteral("*.html")}, QDir::Files);
  ASSERT_FALSE(pages.isEmpty());
  for (int context : {0, 1, 2, 3})
    EXPECT_TRUE(pages.contains(HelpPageOf(context))) << "help context " << context;

  // Local targets only: no scheme, no fragment-only link.
  const QRegularExpression target(QStringLiteral("(?:href|src)=\"([^\"#:]+)[^\"]*\""));
  int targets = 0;
  for (const QString& page : pages) {
    const QByteArray text = Contents(beside.filePath(page));
    EXPECT_FALSE(text.isEmpty()) << "falta junto al programa: " << page.toStdString();
    EXPECT_EQ(text, Contents(written.filePath(page))) << "copia antigua: " << page.toStdString();
    for (const auto& match : target.globalMatch(QString::fromUtf8(text))) {
      ++targets;
      EXPECT_TRUE(QFileInfo::exists(beside.filePath(match.captured(1))))
          << page.toStdString() << " enlaza " << match.captured(1).toStdString();
    }
  }
  EXPECT_GT(targets, static_cast<int>(pages.size())) << "las páginas se enlazan entre sí";
}

// A picture shown at another size than its own is drawn stretched: the size a
// page gives it is the picture's, retaken or not.
TEST(HelpPages, PicturesAreShownAtTheirOwnSize) {
  const QDir beside(QFileInfo(QStringLiteral(TT_APP_EXE)).dir().filePath(QStringLiteral("help")));
  const QRegularExpression picture(
      QStringLiteral("<img src=\"([^\"]+)\"[^>]*width=\"(\\d+)\" height=\"(\\d+)\""));
  int pictures = 0;
  for (const QString& page : beside.entryList({QStringLiteral("*.html")}, QDir::Files)) {
    for (const auto& match :
         picture.globalMatch(QString::fromUtf8(Contents(beside.filePath(page))))) {
      ++pictures;
      const QImage image(beside.filePath(match.captured(1)));
      EXPECT_EQ(image.size(), QSize(match.captured(2).toInt(), match.captured(3).toInt()))
          << page.toStdString() << ": " << match.captured(1).toStdString();
    }
  }
  EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace tt::app
