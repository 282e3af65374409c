// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/grabberform.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <map>

#include "support/failure.h"

using namespace Qt::StringLiterals;

namespace {

const std::map<QString, GrabberQuestion::Kind> QuestionKinds = {
    {u"string"_s, GrabberQuestion::Kind::Text},
    {u"secretstring"_s, GrabberQuestion::Kind::Secret},
    {u"selectone"_s, GrabberQuestion::Kind::One},
    {u"selectmany"_s, GrabberQuestion::Kind::Many},
};

// A key is one word the grabber's reader takes up to the first "=" or "!".
bool IsConfigKey(const QString& key) {
    return !key.isEmpty() && std::none_of(key.begin(), key.end(), [](QChar c) {
        return c.isSpace() || c == u'=' || c == u'!' || c == u'#';
    });
}

// A text of several languages ("title", "description", "text"): English where given, else the first.
class LanguageText {
public:
    void Take(const QString& lang, const QString& text) {
        if (!m_english && (m_text.isNull() || lang == u"en"_s)) {
            m_text = text.isNull() ? u""_s : text;
            m_english = lang == u"en"_s;
        }
    }
    QString Text() const { return m_text; }

private:
    QString m_text;
    bool m_english = false;
};

class FormReader {
public:
    explicit FormReader(const QByteArray& xml) : m_xml(xml) {}

    GrabberForm Read() {
        if (!NextElement() || m_xml.name() != u"xmltvconfiguration"_s) {
            Refuse(u"it is not an xmltvconfiguration"_s);
        }
        GrabberForm form;
        while (NextElement()) {
            const QString tag = m_xml.name().toString();
            if (tag == u"nextstage"_s) {
                form.NextStage = m_xml.attributes().value(u"stage"_s).toString();
                m_xml.skipCurrentElement();
                continue;
            }
            const auto kind = QuestionKinds.find(tag);
            if (kind == QuestionKinds.end()) {
                Refuse(u"it asks an unknown kind of question <"_s + tag + u">"_s);
            }
            form.Questions.push_back(ReadQuestion(kind->second));
        }
        if (m_xml.hasError()) {
            Refuse(m_xml.errorString() + u" (line "_s + QString::number(m_xml.lineNumber()) + u")"_s);
        }
        return form;
    }

private:
    // The next start of an element inside the current one; false at its end.
    bool NextElement() {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::DTD:
                // No entity of the grabber's is expanded: a form needs none.
                Refuse(u"it declares a document type"_s);
            default:
                break;
            }
        }
        return false;
    }

    GrabberQuestion ReadQuestion(GrabberQuestion::Kind kind) {
        GrabberQuestion question;
        question.Type = kind;
        const QXmlStreamAttributes attributes = m_xml.attributes();
        question.Id = attributes.value(u"id"_s).toString();
        question.Default = attributes.value(u"default"_s).toString();
        question.Constant = attributes.value(u"constant"_s).toString();
        if (!IsConfigKey(question.Id)) {
            Refuse(u"a question has no usable id ('"_s + question.Id + u"')"_s);
        }
        LanguageText title;
        LanguageText description;
        while (NextElement()) {
            const QString tag = m_xml.name().toString();
            if (tag == u"title"_s || tag == u"description"_s) {
                const QString lang = m_xml.attributes().value(u"lang"_s).toString();
                (tag == u"title"_s ? title : description).Take(lang, ReadText());
            } else if (tag == u"option"_s &&
                       (kind == GrabberQuestion::Kind::One || kind == GrabberQuestion::Kind::Many)) {
                question.Options.push_back(ReadOption());
            } else {
                m_xml.skipCurrentElement();
            }
        }
        question.Title = title.Text().isEmpty() ? question.Id : title.Text();
        question.Description = description.Text();
        if (kind == GrabberQuestion::Kind::One && question.Options.empty()) {
            Refuse(u"the choice '"_s + question.Title + u"' has nothing to choose"_s);
        }
        return question;
    }

    GrabberOption ReadOption() {
        GrabberOption option;
        option.Value = m_xml.attributes().value(u"value"_s).toString();
        LanguageText text;
        while (NextElement()) {
            if (m_xml.name() == u"text"_s) {
                text.Take(m_xml.attributes().value(u"lang"_s).toString(), ReadText());
            } else {
                m_xml.skipCurrentElement();
            }
        }
        option.Text = text.Text().isEmpty() ? option.Value : text.Text();
        return option;
    }

    QString ReadText() { return m_xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified(); }

    [[noreturn]] static void Refuse(const QString& reason) { throw Failure(reason.toStdString()); }

    QXmlStreamReader m_xml;
};

} // namespace

GrabberForm ParseGrabberForm(const QByteArray& xml, const QString& grabber) {
    try {
        return FormReader(xml).Read();
    } catch (const Failure& failure) {
        throw Failure((grabber + u" gave no set-up questions: "_s).toStdString() + failure.what());
    }
}

QString GrabberAnswerProblem(const QString& title, const QString& value) {
    if (value.contains(u'\n') || value.contains(u'\r')) {
        return title + u": the answer must be one line."_s;
    }
    if (value.contains(u'#')) {
        return title + u": the answer cannot hold a \"#\" (the grabber reads the rest as a comment)."_s;
    }
    if (value != value.trimmed()) {
        return title + u": the answer cannot begin or end with a blank (the grabber drops those at the "
                       u"end)."_s;
    }
    return {};
}

QByteArray GrabberConfigText(const std::vector<GrabberAnswer>& answers) {
    QByteArray text;
    for (const GrabberAnswer& answer : answers) {
        text += answer.Id.toUtf8() + (answer.Chosen ? '=' : '!') + answer.Value.toUtf8() + '\n';
    }
    return text;
}

std::vector<GrabberAnswer> ParseGrabberConfig(const QByteArray& text) {
    std::vector<GrabberAnswer> answers;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype sign = std::min(line.indexOf(u'=') < 0 ? line.size() : line.indexOf(u'='),
                                        line.indexOf(u'!') < 0 ? line.size() : line.indexOf(u'!'));
        if (line.startsWith(u'#') || sign == line.size() || !IsConfigKey(line.left(sign))) {
            continue;
        }
        QString value = line.mid(sign + 1);
        value = value.left(value.indexOf(u'#') < 0 ? value.size() : value.indexOf(u'#')).trimmed();
        answers.push_back({line.left(sign), value, line[sign] == u'='});
    }
    return answers;
}
