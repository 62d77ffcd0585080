#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The model catalogue: which settings each monitor model of the family exposes, under which VCP
// code, and which VCP value stands for which option name. Constant tables, built before main and
// read from any thread without locking.
namespace KDCUtils {

// Feature description -> VCP code, in ascending description order. "RGBonly" is not a code: 0
// marks a monitor with DDC/CI settings, 255 a lighting-only monitor.
using VcpMap = QMap<QString, quint8>;
// VCP value -> option name, in ascending value order.
using OptionSet = QMap<quint8, QString>;
// Feature description -> its option set.
using ModelOptionSets = QMap<QString, OptionSet>;

extern const char* const kRgbOnly;

// The ten model names the catalogue knows, in catalogue order.
const QStringList& modelNames();

// Assigns the model's VCP map to `out`; a model without a map leaves `out` untouched.
void getMonitorVCPMap(VcpMap& out, const QString& modelName);
// Assigns the model's option sets to `out`; a model without option sets leaves `out` untouched.
void getCurrentModelSet(const QString& modelName, ModelOptionSets& out);
// The VCP code of `description` on the model; 0 when the model or the description is unknown.
quint8 getVCPCodeByModelname(const QString& modelName, const QString& description);
// The option name of `value` for `description` on the model; empty when there is none.
QString getOptionNameByValue(const QString& modelName, const QString& description, quint8 value);

}  // namespace KDCUtils
