/*
 * Keeps the folder of the last chosen document between starts in a per-user INI file named by
 * organisation and program title; each call opens its own QSettings.
 */
#include "app/user_settings.h"

#include "app/screen.h"

namespace tt::app {
namespace {

constexpr const char* kDocumentFolderKey = "documentos/carpeta";

}  // namespace

std::unique_ptr<QSettings> UserSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QString::fromLatin1(kOrganisation),
                                     QString::fromLatin1(kAppTitle));
}

QString LastDocumentFolder() {
  // A missing key gives an empty string.
  return UserSettings()->value(QString::fromLatin1(kDocumentFolderKey)).toString();
}

void KeepDocumentFolder(const QString& folder) {
  UserSettings()->setValue(QString::fromLatin1(kDocumentFolderKey), folder);
}

}  // namespace tt::app
