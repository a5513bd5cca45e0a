// Property dialog of the clock generator.
#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvo {

class TGeneratorForm : public QDialog {
    Q_OBJECT
public:
    explicit TGeneratorForm(QWidget* Parent = nullptr);
    // Shows the dialog for the generator at ItemNum; answers the dialog's result.
    int Execute(int32_t ItemNum);

    int32_t Item = -1;
    QLabel* Label1;
    QDoubleSpinBox* FloatSpinEdit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void BitBtn1Click();
};

} // namespace kelvo
