#pragma once

// The mapping of a delimited text file: how it is split, which column each destination
// field takes, where the records go, and a preview of the first lines as they will be read.
// Mappings are saved and loaded as templates.

#include "interchange/mappedtext.h"

#include <QDialog>
#include <optional>

class Prompter;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmImportText : public QDialog {
  Q_OBJECT
public:
  TfrmImportText(Prompter& prompter, QWidget* parent = nullptr);

  struct Choice {
    mappedtext::Mapping mapping;
    mappedtext::Target target;
  };
  // Shows the file's lines; the mapping and target chosen, or nullopt when cancelled.
  std::optional<Choice> choose(const QStringList& lines,
                               const QList<mappedtext::TargetChoice>& targets, int commandSet);

  // Loads the file's lines and the targets without showing the window.
  void load(const QStringList& lines, const QList<mappedtext::TargetChoice>& targets,
            int commandSet);
  // The mapping and target as the window shows them now.
  Choice current() const;
  // The source shown for a destination row; sets one by its text.
  QString sourceOf(int row) const;
  void setSource(int row, const QString& source);

  void btnPreviewClick();
  void btnSaveTemplateClick();
  void btnLoadTemplateClick();

  QComboBox* cmbDelimiter;
  QCheckBox* chkSkipFirst;
  QCheckBox* chkIgnoreConsecutive;
  QComboBox* cmbSystemGroup;
  QComboBox* cmbType;
  QTableView* lstMapping;
  QPushButton* btnPreview;
  QPushButton* btnLoadTemplate;
  QPushButton* btnSaveTemplate;
  QLabel* lblPreview;
  QTableView* lstPreview;

private:
  bool conventional() const;
  mappedtext::Mapping readOptions() const;
  // Rebuilds the source choices after the way of splitting changed, keeping each row's column.
  void rebuildSources();
  // Rebuilds the destination rows after the type changed, keeping the columns of the fields
  // both layouts have.
  void rebuildDestinations();
  void targetChanged(int position);
  void applyTemplate(const mappedtext::MappingTemplate& t);
  QString sourceForColumn(int column) const;

  Prompter& prompter_;
  QStandardItemModel* mapping_;
  QStandardItemModel* preview_;
  QStringList lines_;
  QStringList sources_;
  QList<mappedtext::TargetChoice> targets_;
  int commandSet_ = 1;
  bool loading_ = false;
};
