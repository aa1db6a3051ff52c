#pragma once

// A sectioned text file: "[Section]" lines, each followed by "Key=Value" entries.
// Sections and keys keep the order in which they were first seen or set; names are
// matched without regard to letter case, as the old profile files were. Written with
// CR LF line ends through QSaveFile.

#include <QList>
#include <QString>
#include <QStringList>

class ProfileFile {
public:
  // Reads path; a file that does not exist gives an empty profile and true. False when
  // the file exists but could not be read.
  bool load(const QString& path);
  // Parses text (as found in a file) into this profile, replacing what it held.
  void parse(const QString& text);
  // Writes the profile atomically; false when it could not be written.
  bool save(const QString& path) const;
  QString toText() const;

  bool contains(const QString& section, const QString& key) const;
  QString value(const QString& section, const QString& key,
                const QString& fallback = QString()) const;
  // Adds the entry or replaces the value of an existing one in place.
  void setValue(const QString& section, const QString& key, const QString& value);
  void remove(const QString& section, const QString& key);

  QStringList sections() const;
  QStringList keys(const QString& section) const;

private:
  struct Entry {
    QString key;
    QString value;
  };
  struct Section {
    QString name;
    QList<Entry> entries;
  };
  Section* findSection(const QString& name);
  const Section* findSection(const QString& name) const;

  QList<Section> sections_;
};
