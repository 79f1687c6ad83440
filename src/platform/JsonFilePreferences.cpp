#include "JsonFilePreferences.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString dataTag = QStringLiteral("data");
const QString integerTag = QStringLiteral("integer");
const QString booleanTag = QStringLiteral("boolean");
const QString stringArrayTag = QStringLiteral("stringArray");

QJsonObject encodeValue(const PreferenceValue& value)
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
    return object;
}

std::optional<PreferenceValue> decodeValue(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QString tag = object.begin().key();
    const QJsonValue value = object.begin().value();
    if (tag == dataTag && value.isString()) {
        auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return PreferenceValue(*decoded);
    } else if (tag == integerTag && value.isString()) {
        bool ok = false;
        const qint64 integer = value.toString().toLongLong(&ok);
        if (ok)
            return PreferenceValue(integer);
    } else if (tag == booleanTag && value.isBool()) {
        return PreferenceValue(value.toBool());
    } else if (tag == stringArrayTag && value.isArray()) {
        QStringList strings;
        for (const QJsonValue& element : value.toArray()) {
            if (!element.isString())
                return std::nullopt;
            strings.append(element.toString());
        }
        return PreferenceValue(strings);
    }
    return std::nullopt;
}

std::optional<PreferenceValue> fromVariant(const QVariant& variant)
{
    switch (variant.typeId()) {
    case QMetaType::QByteArray: return PreferenceValue(variant.toByteArray());
    case QMetaType::LongLong: return PreferenceValue(qint64(variant.toLongLong()));
    case QMetaType::Bool: return PreferenceValue(variant.toBool());
    case QMetaType::QStringList: return PreferenceValue(variant.toStringList());
    default: return std::nullopt;
    }
}

QVariant toVariant(const PreferenceValue& value)
{
    return std::visit([](const auto& v) { return QVariant::fromValue(v); }, value);
}

bool readJson(QIODevice& device, QSettings::SettingsMap& map)
{
    const auto values = JsonFilePreferences::decode(device.readAll());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        map.insert(it.key(), toVariant(it.value()));
    return true; // a file that does not parse counts as empty
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map)
{
    QHash<QString, PreferenceValue> values;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (auto value = fromVariant(it.value()))
            values.insert(it.key(), std::move(*value));
    }
    return device.write(JsonFilePreferences::encode(values)) >= 0;
}

template <typename T>
std::optional<T> readTyped(const QSettings& settings, const QString& key)
{
    const QVariant variant = settings.value(key);
    if (!variant.isValid())
        return std::nullopt;
    auto value = fromVariant(variant);
    if (!value)
        return std::nullopt;
    if (const T* typed = std::get_if<T>(&*value))
        return *typed;
    return std::nullopt;
}

} // namespace

QSettings::Format JsonFilePreferences::format()
{
    static const QSettings::Format registered = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return registered;
}

JsonFilePreferences::JsonFilePreferences()
    : m_settings(std::make_unique<QSettings>(format(), QSettings::UserScope, QStringLiteral("solvantrek"),
                                             QStringLiteral("kuvro")))
{
}

JsonFilePreferences::JsonFilePreferences(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, format()))
{
}

JsonFilePreferences::~JsonFilePreferences() = default;

QString JsonFilePreferences::filePath() const
{
    return m_settings->fileName();
}

std::optional<QByteArray> JsonFilePreferences::data(const QString& key) const
{
    return readTyped<QByteArray>(*m_settings, key);
}

std::optional<qint64> JsonFilePreferences::integer(const QString& key) const
{
    return readTyped<qint64>(*m_settings, key);
}

std::optional<bool> JsonFilePreferences::boolean(const QString& key) const
{
    return readTyped<bool>(*m_settings, key);
}

std::optional<QStringList> JsonFilePreferences::stringArray(const QString& key) const
{
    return readTyped<QStringList>(*m_settings, key);
}

bool JsonFilePreferences::contains(const QString& key) const
{
    return m_settings->contains(key);
}

void JsonFilePreferences::write(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
}

void JsonFilePreferences::setData(const QString& key, const QByteArray& value)
{
    write(key, value);
}

void JsonFilePreferences::setInteger(const QString& key, qint64 value)
{
    write(key, QVariant::fromValue(qlonglong(value)));
}

void JsonFilePreferences::setBoolean(const QString& key, bool value)
{
    write(key, value);
}

void JsonFilePreferences::setStringArray(const QString& key, const QStringList& value)
{
    write(key, value);
}

void JsonFilePreferences::remove(const QString& key)
{
    m_settings->remove(key);
    m_settings->sync();
}

QByteArray JsonFilePreferences::encode(const QHash<QString, PreferenceValue>& values)
{
    QJsonObject root;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        root.insert(it.key(), encodeValue(it.value()));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QHash<QString, PreferenceValue> JsonFilePreferences::decode(const QByteArray& json)
{
    QHash<QString, PreferenceValue> values;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto value = decodeValue(it.value()))
            values.insert(it.key(), std::move(*value));
    }
    return values;
}
