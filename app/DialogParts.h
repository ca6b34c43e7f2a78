#pragma once

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QString>

// Parts the account dialogs share: a red line telling why OK did not close
// the dialog (hidden until then), and OK and Cancel.
namespace dialog_parts {

inline QLabel* AddFaultLine(QDialog* dialog, QBoxLayout* layout, const QString& name) {
    auto* fault = new QLabel(dialog);
    fault->setObjectName(name);
    fault->setStyleSheet(QStringLiteral("color: #c00000"));
    fault->setWordWrap(true);
    fault->hide();
    layout->addWidget(fault);
    return fault;
}

// OK (`ok`) calls `accept` (which checks the fields), Cancel (`cancel`)
// rejects.
template <typename Dialog>
void AddOkCancel(Dialog* dialog, QBoxLayout* layout, const QString& ok, const QString& cancel) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &Dialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

}  // namespace dialog_parts
