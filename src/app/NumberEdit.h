#pragma once

#include <QDoubleSpinBox>

// A number field that keeps two decimals and shows its value with a fixed
// number of decimals (`shownDecimals`), thousands grouped when asked.
class NumberEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    NumberEdit(const QString& name, int shownDecimals, bool grouped, QWidget* parent = nullptr);

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    int shown_;
    bool grouped_;
};
