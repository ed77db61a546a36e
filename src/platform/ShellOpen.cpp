/*
 * Starts a program detached through QProcess, with the arguments and the environment names and
 * values read in the local 8-bit encoding, and returns an error text instead of throwing.
 */
#include "platform/ShellOpen.h"

#include "platform/QtText.h"

#include <QProcess>
#include <QStringList>

namespace mox {

std::string ShellOpen(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& environment) {
  QProcess process;
  process.setProgram(QString::fromLocal8Bit(program.data(), qsizetype(program.size())));
  QStringList list;
  for (const std::string& a : args)
    list << QString::fromLocal8Bit(a.data(), qsizetype(a.size()));
  process.setArguments(list);
  // Only when variables are given is a copy of the system environment edited and set; otherwise no
  // environment is set on the process.
  if (!environment.empty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment) {
      const QString key = QString::fromLocal8Bit(name.data(), qsizetype(name.size()));
      if (value.empty())
        env.remove(key);
      else
        env.insert(key, QString::fromLocal8Bit(value.data(), qsizetype(value.size())));
    }
    process.setProcessEnvironment(env);
  }
  if (process.startDetached()) return {};
  std::string error = FromQString(process.errorString());
  // An empty or generic Qt reason is replaced by a plain one.
  if (error.empty() || error == "Unknown error") error = "the program could not be started";
  return error;
}

} // namespace mox
