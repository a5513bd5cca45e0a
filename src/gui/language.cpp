// SPDX-License-Identifier: GPL-3.0-or-later
#include "language.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QTranslator>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/ini.h"
#include "support/translate.h"

namespace kelvo {

namespace {

// "ru", "ru_RU.UTF-8", "ru@…" are Russian; "en…" English; anything else is neither.
std::optional<TLanguage> LanguageOfLocale(const std::string& Name) {
    const std::string Code = Name.substr(0, Name.find_first_of("_.@"));
    if (Code == "ru") return TLanguage::Russian;
    if (Code == "en") return TLanguage::English;
    return std::nullopt;
}

std::string Variable(const std::function<const char*(const char*)>& Get, const char* Name) {
    const char* V = Get(Name);
    return V ? std::string(V) : std::string();
}

// The core's texts through the translators installed on the application; empty keeps the Russian text.
std::string TranslateThroughQt(const char* Context, const char* Text) {
    const QString Translated = QCoreApplication::translate(Context, Text);
    if (Translated == QString::fromUtf8(Text)) return {};
    return Translated.toStdString();
}

TLanguage Current = TLanguage::Russian;
// The translators UseLanguage installed, owned by the application.
QTranslator* OwnTexts = nullptr;
QTranslator* QtTexts = nullptr;

void Remove(QTranslator*& T) {
    if (!T) return;
    QCoreApplication::removeTranslator(T);
    delete T;
    T = nullptr;
}

// A translator of Name from Folder installed on the application, or null when it was not found.
QTranslator* Install(const QString& Name, const QString& Folder) {
    auto T = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!T->load(Name, Folder)) return nullptr;
    QCoreApplication::installTranslator(T.get());
    return T.release();
}

} // namespace

TLanguage LanguageFromEnvironment(const std::function<const char*(const char*)>& Get) {
    // LANGUAGE is a list of preferences: the first one this program speaks wins.
    const std::string List = Variable(Get, "LANGUAGE");
    for (size_t Start = 0; Start <= List.size();) {
        const size_t End = std::min(List.find(':', Start), List.size());
        if (auto L = LanguageOfLocale(List.substr(Start, End - Start))) return *L;
        Start = End + 1;
    }
    for (const char* Name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string Locale = Variable(Get, Name);
        if (Locale.empty()) continue;
        return LanguageOfLocale(Locale) == TLanguage::Russian ? TLanguage::Russian : TLanguage::English;
    }
    return TLanguage::English;
}

TLanguage SystemLanguage() {
    return LanguageFromEnvironment([](const char* Name) { return std::getenv(Name); });
}

std::optional<TLanguage> LanguageFromSetting(const std::string& Value) {
    if (Value == "ru") return TLanguage::Russian;
    if (Value == "en") return TLanguage::English;
    return std::nullopt;
}

std::string LanguageSettingText(std::optional<TLanguage> Language) {
    if (!Language) return "";
    return *Language == TLanguage::Russian ? "ru" : "en";
}

std::optional<TLanguage> LanguageSetting() {
    // Read on its own: the language is chosen before the window opens the settings for itself.
    const std::string Path = GetIniFilePath();
    if (Path.empty()) return std::nullopt;
    TMemIni Ini(Path);
    return LanguageFromSetting(Ini.ReadString("Interface", "Language", ""));
}

TLanguage ChosenLanguage() {
    if (auto L = LanguageSetting()) return *L;
    return SystemLanguage();
}

std::string SaveLanguageSetting(std::optional<TLanguage> Language) {
    return UpdateSettingsFile(
        [&](TMemIni& Ini) { Ini.WriteString("Interface", "Language", LanguageSettingText(Language)); });
}

bool UseLanguage(TLanguage Language) {
    Remove(OwnTexts);
    Remove(QtTexts);
    Current = Language;
    if (Language == TLanguage::Russian) {
        // The program's texts are Russian as written; only Qt's own need a translation.
        SetTranslateHook(nullptr);
        QtTexts = Install(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        return QtTexts != nullptr;
    }
    // Qt's own texts are English as written.
    OwnTexts = Install(QStringLiteral("kelvo_en"), QStringLiteral(":/i18n"));
    SetTranslateHook(TranslateThroughQt);
    return OwnTexts != nullptr;
}

TLanguage CurrentLanguage() {
    return Current;
}

QLocale LanguageLocale() {
    return QLocale(Current == TLanguage::Russian ? QLocale::Russian : QLocale::English);
}

QChar DecimalSeparator() {

    return Current == TLanguage::Russian ? QLatin1Char(',') : QLatin1Char('.');
}

QMenu* AddLanguageMenu(QMenu* Parent, const std::function<void(const QString&)>& Tell) {
    QMenu* Menu = Parent->addMenu(QCoreApplication::translate("Language", "Язык"));
    Menu->setObjectName("LanguageMenu");
    auto* Group = new QActionGroup(Menu);
    const std::optional<TLanguage> Saved = LanguageSetting();
    // Each language by its own name, so that a user who cannot read the other finds it.
    const std::pair<QString, std::optional<TLanguage>> Choices[] = {
        {QCoreApplication::translate("Language", "Как в системе"), std::nullopt},
        {QStringLiteral("Русский"), TLanguage::Russian},
        {QStringLiteral("English"), TLanguage::English}};
    const char* const Names[] = {"LanguageSystemAction", "LanguageRussianAction", "LanguageEnglishAction"};
    for (size_t I = 0; I < std::size(Choices); ++I) {
        const auto& [Caption, Language] = Choices[I];
        QAction* A = Menu->addAction(Caption);
        A->setObjectName(Names[I]);
        A->setCheckable(true);
        A->setChecked(Saved == Language);
        Group->addAction(A);
        QObject::connect(A, &QAction::triggered, Menu, [Language = Language, Tell] {
            const std::string R = SaveLanguageSetting(Language);
            Tell(R == "Ok" ? QCoreApplication::translate("Language",
                                                         "Язык сменится при следующем запуске программы")
                           : QString::fromStdString(R));
        });
    }
    Menu->addSeparator();
    QAction* Note = Menu->addAction(QCoreApplication::translate("Language", "Действует после перезапуска"));
    Note->setObjectName("LanguageRestartNote");
    Note->setEnabled(false);
    return Menu;
}

} // namespace kelvo
