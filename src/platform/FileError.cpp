#include "platform/FileError.h"

#include <cstring>

namespace kardeno {

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("Datei oder Verzeichnis nicht gefunden");
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert");
    case ENOSPC:
        return QStringLiteral("Kein Platz mehr auf dem Datenträger");
    case EFBIG:
        return QStringLiteral("Die Datei ist zu groß");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt");
    case EISDIR:
        return QStringLiteral("Der Name bezeichnet ein Verzeichnis");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Verzeichnis");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele offene Dateien");
    case EINVAL:
        return QStringLiteral("Ungültige Dateiposition");
    default:
        return QStringLiteral("Systemfehler (%1)").arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

FileError::FileError(int errorNumber, const QString& description)
    : std::runtime_error(description.toStdString()), m_code(errorNumber), m_description(description)
{
}

FileError::FileError(const QFileDevice& file, const QString& description, int errorNumber)
    : FileError(errorNumber != 0 ? errorNumber : errorNumberFor(file.error()), description)
{
}

FileError FileError::onPath(int errorNumber, const QString& path)
{
    const int code = errorNumber != 0 ? errorNumber : EIO;
    return FileError(code, systemErrorText(code) + QStringLiteral(": ") + path);
}

int FileError::errorNumberFor(QFileDevice::FileError kind)
{
    switch (kind) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
        return EACCES;
    case QFileDevice::ResourceError:
        return ENOSPC;
    case QFileDevice::PositionError:
        return EINVAL;
    case QFileDevice::AbortError:
        return ECANCELED;
    case QFileDevice::TimeOutError:
        return ETIMEDOUT;
    default:
        return EIO;
    }
}

} // namespace kardeno
