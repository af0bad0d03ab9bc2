// What the program remembers of its user from one start to the next. The settings
// are an INI file in the user's configuration folder on every system (not the
// Windows registry), so that tests can move them with QSettings::setPath.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace tt::app {

inline constexpr const char* kOrganisation = "transtesmora";

std::unique_ptr<QSettings> UserSettings();

// The folder of the exchange document last chosen, empty when none was.
QString LastDocumentFolder();
void KeepDocumentFolder(const QString& folder);

}  // namespace tt::app
