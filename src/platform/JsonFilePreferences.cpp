#include "JsonFilePreferences.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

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

} // namespace

QString JsonFilePreferences::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/solvantrek/kuvro.json");
}

JsonFilePreferences::JsonFilePreferences() : JsonFilePreferences(standardFilePath())
{
}

JsonFilePreferences::JsonFilePreferences(const QString& filePath) : JsonFilePreferences(filePath, Options())
{
}

// What the file at `path` holds; `unreadable` when it is there but cannot be
// read, holds nothing (empty or blank: a write that never landed, not a first
// launch) or does not parse. Such a file is named in the log.
JsonFilePreferences::Loaded JsonFilePreferences::load(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    const auto unusable = [&path](const QString& why) {
        qWarning().noquote() << "The preferences file" << path << why
                             << "- it is not used, and it is kept aside at the next save";
        return Loaded{{}, true};
    };
    if (!file.open(QIODevice::ReadOnly))
        return unusable(QStringLiteral("could not be read (%1)").arg(file.errorString()));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unusable(QStringLiteral("could not be read (%1)").arg(file.errorString()));
    if (content.trimmed().isEmpty())
        return unusable(QStringLiteral("is empty"));
    auto values = JsonFilePreferences::parse(content);
    if (!values)
        return unusable(QStringLiteral("does not parse"));
    return {std::move(*values), false};
}

JsonFilePreferences::JsonFilePreferences(const QString& filePath, Options options)
    : JsonFilePreferences(filePath, std::move(options), load(filePath))
{
}

JsonFilePreferences::JsonFilePreferences(const QString& filePath, Options options, Loaded loaded)
    : MemoryPreferences(std::move(loaded.values)), storePath(filePath), unreadableAtLoad(loaded.unreadable)
{
    writer = std::make_unique<PreferencesFileWriter>(storePath, unreadableAtLoad, std::move(options.fileOperations));
    timer.setSingleShot(true);
    timer.setInterval(options.writeDelayMilliseconds);
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] { handOver(); });
}

JsonFilePreferences::~JsonFilePreferences()
{
    flush();
}

void JsonFilePreferences::flush()
{
    if (timer.isActive()) {
        timer.stop();
        handOver();
    }
    writer->finish();
}

void JsonFilePreferences::changed()
{
    // The first change of a burst starts the clock; later ones ride along.
    if (!timer.isActive())
        timer.start();
}

void JsonFilePreferences::handOver()
{
    writer->submit(encode(values()));
}

QByteArray JsonFilePreferences::encode(const QHash<QString, PreferenceValue>& values)
{
    QJsonObject root;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        root.insert(it.key(), encodeValue(it.value()));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<QHash<QString, PreferenceValue>> JsonFilePreferences::parse(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QHash<QString, PreferenceValue> values;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto value = decodeValue(it.value()))
            values.insert(it.key(), std::move(*value));
    }
    return values;
}

QHash<QString, PreferenceValue> JsonFilePreferences::decode(const QByteArray& json)
{
    return parse(json).value_or(QHash<QString, PreferenceValue>());
}
