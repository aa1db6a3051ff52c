#pragma once

// A RadioReference feed reply, read once into its elements: names, attributes and the
// parent of each. The import walks it in two orders: as elements start (parents before
// children) and as they complete (children before parents). No DTD or outside entity is
// ever fetched; the usual entities ("&amp;") are decoded.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

class RrDocument {
public:
  struct Element {
    QString name;
    QHash<QString, QString> attributes;
    int parent = -1;
    // The attribute, or fallback when the element does not have it.
    QString attribute(const QString& key, const QString& fallback = {}) const {
      return attributes.value(key, fallback);
    }
  };

  // nullopt, with error set, for text that is no well-formed XML.
  static std::optional<RrDocument> parse(const QByteArray& xml, QString* error = nullptr);

  // In the order their start tags come (parents first).
  const std::vector<Element>& started() const { return elements_; }
  // Positions into started() in the order the elements end (children first).
  const std::vector<int>& completedOrder() const { return completed_; }
  const Element* parentOf(const Element& e) const {
    return e.parent >= 0 ? &elements_[size_t(e.parent)] : nullptr;
  }

  // The elements, in completed order, whose trimmed "name" is not empty: the entries of a
  // country, state or county list, with the id attribute named.
  struct Entry {
    QString name;
    qint64 id = -1;
  };
  std::vector<Entry> namedEntries(const QString& idAttribute) const;

private:
  std::vector<Element> elements_;
  std::vector<int> completed_;
};
