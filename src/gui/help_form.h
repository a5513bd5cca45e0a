// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in manual: Russian pages compiled into the program (gui/help/*.html, resource
// prefix /help), shown in a browsable window. An image "kind:Keyword" in a page is the element
// of that kind drawn by the program itself.
#pragma once

#include <QDialog>
#include <QTextBrowser>

class QPushButton;

namespace kelvo {

// The page of an element kind, by the kind's keyword: "qrc:/help/kind_Lamp.html" (in English
// "qrc:/help/en/kind_Lamp.html").
QUrl KindHelpPage(const char* Keyword);
// The picture of an element kind, drawn through its own Draw at a scale of 1.5.
QImage DrawKindPicture(const QString& Keyword);

class THelpBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int Type, const QUrl& Name) override;
};

class THelpForm : public QDialog {
    Q_OBJECT
  public:
    explicit THelpForm(QWidget* Parent = nullptr);
    // Shows Page (the contents when empty), raising the window.
    void ShowPage(const QUrl& Page = QUrl());

    THelpBrowser* Browser;
    QPushButton* BackBtn;
    QPushButton* ForwardBtn;
    QPushButton* HomeBtn;
};

} // namespace kelvo
