// SPDX-License-Identifier: GPL-3.0-or-later
// What the element property dialogs share: the OK/Cancel row, the element being edited, the
// "Имя" field with its quote check; and the dialog that edits nothing but the name.
#pragma once

#include <QDialog>
#include <utility>

#include "core/model/item.h"

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvo {

class TElementForm : public QDialog {
    Q_OBJECT
  public:
    // The element the dialog edits, as given to Execute.
    int32_t Item = -1;
    // The name field, for the dialogs that have one (AddNameField).
    QLineEdit* NameEdit = nullptr;

  protected:
    TElementForm(const QString& Caption, QWidget* Parent);

    // A child widget of this dialog with the object name Name; Args go before the parent.
    template <class TWidget, class... TArgs> TWidget* Child(const char* Name, TArgs&&... Args) {
        auto* W = new TWidget(std::forward<TArgs>(Args)..., this);
        W->setObjectName(Name);
        return W;
    }

    // The OK/Cancel row: OK is the default button and runs OkBtnClick, Cancel rejects.
    QHBoxLayout* ButtonRow(QPushButton*& Ok, QPushButton*& Cancel, const char* OkName = "OkBtn",
                           const char* CancelName = "CancelBtn");
    // The same buttons one under the other, for dialogs that keep them at the top right.
    QVBoxLayout* ButtonColumn(QPushButton*& Ok, QPushButton*& Cancel);
    virtual void OkBtnClick() = 0;

    // The "Имя" label (named LabelName) and NameEdit under it, added to L.
    QLabel* AddNameField(QBoxLayout* L, const char* LabelName);
    // False, after telling the user, when the typed name holds a double quote (it would break
    // the element's record).
    bool NameAccepted() const;
    // False, after telling the user, when Text holds a line break (a record is one line) or one
    // of the characters in Reserved (they end a field of the record); What names the field.
    static bool TextAccepted(const QString& Text, const QString& Reserved, const QString& What);
    // Writes the typed name to E, if any.
    void WriteName(TItem* E) const;

    // The element Item names when it is of kind T, otherwise nullptr.
    template <class T> T* Element() const { return dynamic_cast<T*>(ItemAt(Item)); }
    // Takes ItemNum as the element to edit; answers it when it is of kind T, otherwise nullptr
    // (the dialog is then not shown).
    template <class T> T* Open(int32_t ItemNum) {
        Item = ItemNum;
        return Element<T>();
    }
};

// A dialog that edits only the element's name; IsMine tells the element kind it serves. A help
// text, when given, is shown read-only above the name (Memo1).
class TNameForm : public TElementForm {
    Q_OBJECT
  public:
    using TKindTest = bool (*)(const TItem*);
    template <class T> static bool IsKind(const TItem* E) { return dynamic_cast<const T*>(E) != nullptr; }

    TNameForm(const QString& Caption, TKindTest IsMine, QWidget* Parent, const QString& HelpText = QString());
    // Shows the name of element ItemNum; answers Rejected without showing anything when
    // ItemNum is not an element of this dialog's kind.
    int Execute(int32_t ItemNum);

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label2;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

  protected:
    void OkBtnClick() override;

  private:
    TItem* Mine() const;
    TKindTest IsMine;
};

} // namespace kelvo
