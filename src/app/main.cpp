// TransTesmoraPlanif: the desktop program. Stand-alone without arguments; started by
// the host as "TransTesmoraPlanif exportar|importar <window handle in hex>".
#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include "app/command_line.h"
#include "app/look.h"
#include "app/main_form.h"
#include "app/scripted_screen.h"
#include "app/user_settings.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(tt::app::kAppTitle));
  QApplication::setOrganizationName(QString::fromLatin1(tt::app::kOrganisation));
  QApplication::setWindowIcon(tt::app::AppIcon());

  // The standard buttons and file dialogs speak Spanish, like the rest.
  QTranslator qt_spanish;
  if (qt_spanish.load(QStringLiteral(":/traducciones/qtbase_es.qm")))
    QApplication::installTranslator(&qt_spanish);
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

  std::vector<std::string> args;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());

  std::unique_ptr<tt::app::ScriptedScreen> scripted = tt::app::ScriptedScreen::FromEnvironment();
  tt::app::TMForm form(tt::app::DefaultConfig(tt::app::ParseCommandLine(args)), scripted.get());
  form.show();
  if (scripted) scripted->Log("ventana", "0x" + QString::number(form.winId(), 16).toStdString());
  return app.exec();
}
