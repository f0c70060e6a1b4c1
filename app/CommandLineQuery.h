// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The program's command line, split between its two readers. The whole text
// after the program's name is the first query: the arguments (see
// programArguments) joined with single spaces. Qt gets the program's name
// alone, so none of its own options (-style, -reverse, ...) is ever taken
// out of a query.
class CommandLineQuery
{
public:
    // argv must outlive this object and the QApplication made from it;
    // arguments are those after the program's name.
    CommandLineQuery(int argc, char** argv, const QStringList& arguments);

    QString query() const { return m_query; }

    // What QApplication is made with: the program's name only. Qt keeps a
    // reference to the count, which lives as long as this object.
    int& qtArgc() { return m_qtArgc; }
    char** qtArgv() const { return m_argv; }

private:
    QString m_query;
    int m_qtArgc;
    char** m_argv;
};
