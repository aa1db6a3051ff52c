/*
 * Reads a feed reply with QXmlStreamReader into a flat list of elements, each with its attributes
 * and its parent's index, and records the order in which the elements end. A stack of open element
 * indexes supplies each new element's parent and, at its end tag, the index to record.
 */
#include "rrdocument.h"

#include <QXmlStreamReader>

std::optional<RrDocument> RrDocument::parse(const QByteArray& xml, QString* error) {
  RrDocument doc;
  QXmlStreamReader reader(xml);
  // Entities declared in a document are not expanded from outside, and none is looked up.
  reader.setEntityResolver(nullptr);
  std::vector<int> open;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
    case QXmlStreamReader::StartElement: {
      Element e;
      e.name = reader.name().toString();
      for (const QXmlStreamAttribute& a : reader.attributes())
        e.attributes.insert(a.name().toString(), a.value().toString());
      // Indexes are positions in elements_, pushed right after the element is stored, so the top
      // of the stack is the innermost open element.
      e.parent = open.empty() ? -1 : open.back();
      doc.elements_.push_back(std::move(e));
      open.push_back(int(doc.elements_.size()) - 1);
      break;
    }
    case QXmlStreamReader::DTD:
      // The feed has none; one here could only be used to blow up the document.
      reader.raiseError(QStringLiteral("the reply holds a document type declaration"));
      break;
    case QXmlStreamReader::EndElement:
      if (!open.empty()) {
        doc.completed_.push_back(open.back());
        open.pop_back();
      }
      break;
    default:
      break;
    }
  }
  // Any error, the raised DTD one included, discards the whole document.
  if (reader.hasError()) {
    if (error)
      *error = reader.errorString();
    return std::nullopt;
  }
  return doc;
}

std::vector<RrDocument::Entry> RrDocument::namedEntries(const QString& idAttribute) const {
  std::vector<Entry> out;
  for (int at : completed_) {
    const Element& e = elements_[size_t(at)];
    const QString name = e.attribute(QStringLiteral("name")).trimmed();
    if (name.isEmpty())
      continue;
    bool ok = false;
    const qint64 id = e.attribute(idAttribute).trimmed().toLongLong(&ok);
    // A missing or non-numeric id gives -1, and the entry is still listed.
    out.push_back({name, ok ? id : -1});
  }
  return out;
}
