#include "app/window/input_box.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/window/box_frame.h"
#include "game/operator.h"

InputBox::InputBox(const QString& caption, const QString& prompt, const QString& defaultText, QWidget* parent)
    : QDialog(parent), defaultText_(defaultText)
{
    UseDialogFrame(*this);
    setWindowTitle(caption);
    setObjectName(QStringLiteral("InputBox"));

    // The prompt is the caller's plain text; a "<" in it must not turn it into markup.
    prompt_ = new QLabel(prompt, this);
    prompt_->setTextFormat(Qt::PlainText);
    field_ = new QLineEdit(this);
    field_->setMaxLength(static_cast<int>(MaxAskTextLength));
    field_->setText(defaultText);
    field_->selectAll();
    prompt_->setBuddy(field_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(field_);
    layout->addWidget(buttons);
    // The question is the title: the box is wide enough to show all of it.
    setMinimumWidth(std::max(360, TitleBarWidth(*this, caption)));
    field_->setFocus();
}

QString InputBox::ask()
{
    if (exec() != QDialog::Accepted)
        return defaultText_;
    return field_->text();
}
