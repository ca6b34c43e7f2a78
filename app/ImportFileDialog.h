#pragma once

#include <QComboBox>
#include <QFileDialog>
#include <QString>
#include <QStringList>

// The import's open-file dialog: one existing file, in Qt's own dialog, which
// speaks the program's language wherever it runs. A typed name is opened as
// typed when such a file exists; only a name without an extension that does
// not exist is tried with the default suffix.
class CImportFileDialog : public QFileDialog {
    Q_OBJECT

public:
    CImportFileDialog(QWidget* parent, const QStringList& filters, const QString& defaultSuffix);

    // The file-name field, as the user types into it.
    QString TypedName() const;
    void SetTypedName(const QString& name);

    // A row below the file name to choose the zone the file's times are
    // written in: "auto" (detect it, the file's detected zone shown beside
    // the choice) or a zone's name, typed or picked from the usual ones;
    // starting from `zone`.
    void AddZoneChoice(const QString& zone);
    // "auto" or the zone's name as chosen; "" without the row.
    QString ZoneChoice() const;

public slots:
    void accept() override;

private:
    // The auto item's text for the file now current.
    void ProposeZone(const QString& path);

    QString m_strSuffix;
    QComboBox* m_pZone = nullptr;
};
