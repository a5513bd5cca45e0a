// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the editor's texts: Russian (the texts as written in the code) or English (from the
// translation compiled into the program). Chosen once at start-up: the settings file's
// [Interface] Language=ru|en, else the system's, read as the desktop reads it.
#pragma once

#include <QLocale>
#include <QString>

class QMenu;

#include <functional>
#include <optional>
#include <string>

namespace kelvo {

enum class TLanguage { Russian, English };

// The language that LANGUAGE, LC_ALL, LC_MESSAGES and LANG ask for, read through Get (null or empty for
// an unset variable): the first LANGUAGE entry that is Russian or English, else the first of the others
// that is set; a Russian locale gives Russian, anything else (also nothing at all) English.
TLanguage LanguageFromEnvironment(const std::function<const char*(const char*)>& Get);
TLanguage SystemLanguage();

// "ru" or "en" in the settings file; nullopt for anything else (follow the system).
std::optional<TLanguage> LanguageFromSetting(const std::string& Value);
std::string LanguageSettingText(std::optional<TLanguage> Language);
// [Interface] Language of the settings file when it names one, else the system's language.
TLanguage ChosenLanguage();
// The language the settings file names, nullopt when it names none.
std::optional<TLanguage> LanguageSetting();
// Writes the choice (nullopt: follow the system) to the settings file: "Ok" or why it was not written.
std::string SaveLanguageSetting(std::optional<TLanguage> Language);

// Installs the translators of Language on the application (the program's own texts, Qt's dialogs and
// the core's texts), replacing those of another language. Answers whether everything was found.
bool UseLanguage(TLanguage Language);
// The language UseLanguage installed last; Russian before any.
TLanguage CurrentLanguage();

// The decimal separator of the current language ("," for Russian, "." for English).
QChar DecimalSeparator();
// The locale of the current language, for numbers shown to the user (never for files).
QLocale LanguageLocale();

// Adds the Язык menu to Parent: follow the system, Russian or English, saved in the settings file for the
// next start (the menu says so); Tell shows what became of the choice.
QMenu* AddLanguageMenu(QMenu* Parent, const std::function<void(const QString&)>& Tell);

} // namespace kelvo
