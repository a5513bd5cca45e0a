// Property dialog of a wire: the two ends, the transfer coefficient, whether to show it, and
// how the wire is drawn.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QPushButton;

namespace kelvo {

class TConnectorForm : public QDialog {
    Q_OBJECT
public:
    explicit TConnectorForm(QWidget* Parent = nullptr);

    // Edits wire ItemNum of the scheme modally; answers the dialog's result. An index that names
    // no wire shows nothing and answers Rejected.
    int Execute(int32_t ItemNum);

    int32_t Item = -1;

    QLabel* ConnectionLabel;
    QLabel* Label1;
    QLineEdit* ValueEdit;
    QCheckBox* ShowValueBox;
    QGroupBox* ConnectionTypeRadio;
    QRadioButton* SegmentedButton;
    QRadioButton* LinearButton;
    QPushButton* OkBtn;
    QPushButton* BitBtn2;

private slots:
    void ValueEditChange(const QString& Text);
    void OkBtnClick();
};

} // namespace kelvo
