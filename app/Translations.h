#pragma once

#include <QLocale>

class QCoreApplication;

// Installs Velkor's texts and Qt's own (file dialog, message box buttons) in the language of
// `locale`; by default the user's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). A language without
// translations stays English, and so does a part of it missing on the machine.
void InstallTranslations(QCoreApplication& app, const QLocale& locale = QLocale());
