#include "JsonFilePreferences.h"

#include "platform/BoundedFileRead.h"
#include "platform/LinkTarget.h"
#include "platform/MainThread.h"
#include "platform/PreferencesJson.h"

#include <QDebug>
#include <QFile>
#include <QStandardPaths>

#include <cstring>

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

// What the file at `path` holds; `unreadable` when something is there that is
// not used (see the class). Such a file is named in the log.
JsonFilePreferences::Loaded JsonFilePreferences::load(const QString& path)
{
    const auto unusable = [&path](const QString& why) {
        qWarning().noquote() << "The preferences file" << path << why
                             << "- it is not used, and it is kept aside at the next save";
        return Loaded{{}, std::nullopt, true};
    };
    const auto resolved = LinkTarget::resolve(FilePath(QFile::encodeName(path)));
    if (const int* error = std::get_if<int>(&resolved)) {
        qWarning().noquote() << "The preferences file" << path << "is a link that cannot be followed ("
                                 + QString::fromLocal8Bit(std::strerror(*error))
                                 + ") - it is not used, and it is not replaced";
        return Loaded{{}, std::nullopt, true};
    }
    const BoundedFileRead file = BoundedFileRead::read(std::get<FilePath>(resolved), PreferencesFileWriter::sizeBound);
    switch (file.outcome) {
    case BoundedFileRead::Outcome::missing:
        return {};
    case BoundedFileRead::Outcome::unusable:
        return unusable(file.reason);
    case BoundedFileRead::Outcome::read:
        break;
    }
    if (file.content.trimmed().isEmpty())
        return unusable(QStringLiteral("is empty"));
    auto values = parse(file.content);
    if (!values)
        return unusable(QStringLiteral("does not parse"));
    return {std::move(*values), file.content, false};
}

JsonFilePreferences::JsonFilePreferences(const QString& filePath, Options options)
    : JsonFilePreferences(filePath, std::move(options), load(filePath))
{
}

JsonFilePreferences::JsonFilePreferences(const QString& filePath, Options options, Loaded loaded)
    : MemoryPreferences(loaded.values),
      filePath_(filePath),
      wasUnreadable_(loaded.unreadable),
      handedOver(loaded.values)
{
    PreferencesFileWriter::Report report = [this](const std::optional<PreferencesSaveState::Problem>& problem) {
        MainThread::post(&saveStatus, [this, problem] { saveStatus.report(problem); });
    };
    writer = std::make_unique<PreferencesFileWriter>(
        filePath_, std::move(loaded.values), std::move(loaded.content),
        PreferencesFileWriter::Options{std::move(options.fileOperations), std::move(report),
                                       std::chrono::milliseconds(options.writeDelayMilliseconds), {}});
    exitFlush.emplace([this] { flush(); });
}

JsonFilePreferences::~JsonFilePreferences()
{
    exitFlush.reset();
    flush();
}

void JsonFilePreferences::changed()
{
    // The writer holds every change at once, so that a flush from another
    // thread finds it; it gathers a burst into one write.
    handOver();
}

void JsonFilePreferences::setMerge(const QString& key, PreferenceMerge merge)
{
    writer->setMerge(key, std::move(merge));
}

void JsonFilePreferences::handOver()
{
    // Only what changed here since the last hand-over goes: the writer puts
    // it over the file as it finds it.
    const Values& now = values();
    PreferencesFileWriter::Changes changes;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto before = handedOver.constFind(it.key());
        if (before == handedOver.cend())
            changes.insert(it.key(), {it.value(), std::nullopt});
        else if (*before != it.value())
            changes.insert(it.key(), {it.value(), *before});
    }
    for (auto it = handedOver.cbegin(); it != handedOver.cend(); ++it) {
        if (!now.contains(it.key()))
            changes.insert(it.key(), {std::nullopt, it.value()});
    }
    handedOver = now;
    if (!changes.isEmpty())
        writer->submit(std::move(changes));
}

QByteArray JsonFilePreferences::encode(const Values& values)
{
    return PreferencesJson::encode(values);
}

std::optional<JsonFilePreferences::Values> JsonFilePreferences::parse(const QByteArray& json)
{
    return PreferencesJson::parse(json);
}

JsonFilePreferences::Values JsonFilePreferences::decode(const QByteArray& json)
{
    return parse(json).value_or(Values());
}
