#pragma once
// Word documents filled from the packaged template: each placeholder "${key}" of the main part
// becomes one paragraph per line of the key's text. The document appears under the output path
// only when it is complete; a failed call leaves nothing there (an older file stays as it was).
#include "platform/core/result.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class DocxTemplateUtil {
public:
    using Values = QList<QPair<QString, QString>>; // key and text, applied in this order

    static inline const QString kTemplateAsset = QStringLiteral(":/assets/template/template.docx");
    static inline const QString kMainPart = QStringLiteral("word/document.xml");

    // Writes the filled template to the output path; on failure also writes "Error: " and the
    // reason to the debug output.
    static platform::Status generateDocxFromAssets(const QString& outputPath, const Values& values);
    // The same from any template package.
    static platform::Status generateDocx(const QByteArray& templateBytes, const QString& outputPath,
                                         const Values& values);

    // The lines of a text: broken at "\n", "\r\n" and a lone "\r"; a break at the very end adds
    // no empty line, and the empty text has none.
    static QStringList splitLines(const QString& text);
    // The paragraphs (UTF-8 WordprocessingML) of the text, one per line.
    static QByteArray paragraphs(const QString& text);
    // The main part with every "${key}" replaced by the paragraphs of its text.
    static QByteArray replacePlaceholders(QByteArray document, const Values& values);
};
