/*
 * Turns preference values into JSON and back, wrapping each one in a one-member object whose
 * member name tells its type. encode() passes every value through encodeValue(); read() passes
 * what LenientJson found through decodeValue(), and parse() reduces that reading to its values.
 * Both directions share the tags, so a type added to one needs its match in the other. An entry
 * decodeValue() refuses is carried whole and encodeValue() returns it without a tag, so a load and
 * save keep it.
 */
#include "PreferencesJson.h"

#include "platform/LenientJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace PreferencesJson {
namespace {

// These names are stored in the files: after renaming one, entries already saved under the old
// name would read as UnreadablePreference.
const QString dataTag = QStringLiteral("data");
const QString integerTag = QStringLiteral("integer");
const QString booleanTag = QStringLiteral("boolean");
const QString stringArrayTag = QStringLiteral("stringArray");
const QString jsonTag = QStringLiteral("json");

QJsonValue encodeValue(const PreferenceValue& value)
{
    QJsonObject object;
    if (const auto* data = std::get_if<QByteArray>(&value))
        object.insert(dataTag, QString::fromLatin1(data->toBase64()));
    else if (const auto* integer = std::get_if<qint64>(&value))
        object.insert(integerTag, QString::number(*integer)); // text: exact beyond 2^53
    else if (const auto* boolean = std::get_if<bool>(&value))
        object.insert(booleanTag, *boolean);
    else if (const auto* strings = std::get_if<QStringList>(&value))
        object.insert(stringArrayTag, QJsonArray::fromStringList(*strings));
    else if (const auto* json = std::get_if<QJsonValue>(&value))
        object.insert(jsonTag, *json);
    else if (const auto* unreadable = std::get_if<UnreadablePreference>(&value))
        return unreadable->stored;
    return object;
}

std::optional<PreferenceValue> decodeValue(const QJsonValue& json)
{
    // toObject() gives an empty object for anything that is not one, so a bare 30 has size 0 and
    // is refused by the same test as an entry with two members.
    const QJsonObject object = json.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QString tag = object.begin().key();
    const QJsonValue value = object.begin().value();
    if (tag == dataTag && value.isString()) {
        // Without the abort option, characters outside the alphabet would be skipped and altered
        // bytes taken for the stored ones.
        auto decoded =
            QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return PreferenceValue(*decoded);
    } else if (tag == integerTag && value.isString()) {
        bool ok = false;
        // A number outside qint64, such as "9223372036854775808", clears ok, so the entry is kept
        // as found instead of becoming 0.
        const qint64 integer = value.toString().toLongLong(&ok);
        if (ok)
            return PreferenceValue(integer);
    } else if (tag == booleanTag && value.isBool()) {
        return PreferenceValue(value.toBool());
    } else if (tag == stringArrayTag && value.isArray()) {
        QStringList strings;
        for (const QJsonValue& element : value.toArray()) {
            // One element of another type refuses the whole list: toString() would make it an
            // empty string, and the next save would store that.
            if (!element.isString())
                return std::nullopt;
            strings.append(element.toString());
        }
        return PreferenceValue(strings);
    } else if (tag == jsonTag && !value.isUndefined()) {
        return PreferenceValue(value);
    }
    return std::nullopt;
}

} // namespace

QByteArray encode(const QHash<QString, PreferenceValue>& values)
{
    QJsonObject root;
    // The hash has no fixed order, but QJsonObject sorts its keys, so the order of insertion does
    // not show in the text.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        root.insert(it.key(), encodeValue(it.value()));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Reading read(QByteArrayView json)
{
    const LenientJson::ObjectReading object = LenientJson::readObject(json);
    Reading reading;
    reading.isObject = object.isObject;
    reading.cut = object.cut;
    reading.whole = object.isWhole();
    for (const LenientJson::Member& member : object.members) {
        if (member.repaired && !reading.repairedKeys.contains(member.key))
            reading.repairedKeys.append(member.key);
        if (!member.value) {
            if (!reading.unreadKeys.contains(member.key))
                reading.unreadKeys.append(member.key);
            continue;
        }
        std::optional<PreferenceValue> value = decodeValue(*member.value);
        // An entry that is JSON but does not decode still counts as read: it goes into values, not
        // unreadKeys. When members repeat a key, the last one with a value wins.
        reading.values.insert(member.key,
                              value ? std::move(*value) : PreferenceValue(UnreadablePreference{*member.value}));
    }
    // A key read further on is not lost.
    reading.unreadKeys.removeIf([&](const QString& key) { return reading.values.contains(key); });
    return reading;
}

// A text cut short still gives the values before the cut, with no sign of it here; a caller that
// must know uses read().
std::optional<QHash<QString, PreferenceValue>> parse(const QByteArray& json)
{
    Reading reading = read(json);
    if (!reading.isObject)
        return std::nullopt;
    return std::move(reading.values);
}

} // namespace PreferencesJson
