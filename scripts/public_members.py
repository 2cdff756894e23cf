#!/usr/bin/env python3
"""Counts the public data members of every class in the headers under the given folders
(default: src). Static members, constants, enums, type aliases and functions do not count.

    scripts/public_members.py [--min N] [folder...]
"""
import pathlib
import re
import sys


def strip(text):
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\])*'", "''", text)
    text = re.sub(r'^\s*#[^\n]*', '', text, flags=re.M)
    # Qt's markers (Q_OBJECT, Q_PROPERTY(...)) end no statement.
    return re.sub(r'\bQ_[A-Z_]+\b(\([^()]*\))?', ' ', text)


def without_templates(stmt):
    # Drops template arguments so that "std::function<void()> f" reads as a declaration.
    prev = None
    while prev != stmt:
        prev = stmt
        stmt = re.sub(r'<[^<>]*>', '', stmt)
    return stmt


def is_data_member(stmt):
    s = ' '.join(stmt.split())
    if not s or s.startswith(('using ', 'typedef ', 'friend ', 'static ', 'enum ', 'template', 'Q_', 'class ',
                              'struct ', 'explicit ', 'virtual ', 'inline ', 'constexpr ')):
        return False
    s = without_templates(s)
    head = s.split('=')[0].split('{')[0]
    if '(' in head or 'operator' in head:
        return False
    return bool(re.search(r'[A-Za-z_]\w*\s*(\[[^\]]*\])?\s*$', head))


def classes(text):
    """Yields (name, public data member names) for every class or struct body."""
    for m in re.finditer(r'\b(class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{', text):
        kind, name = m.group(1), m.group(2)
        i = m.end()
        depth = 1
        access = 'public' if kind == 'struct' else 'private'
        stmt = ''
        members = []
        while i < len(text) and depth > 0:
            c = text[i]
            if c == '{':
                depth += 1
                if depth == 2:
                    # A function body or a nested type: what came before is no data member,
                    # unless it is a brace initialiser ("int x{0};").
                    if '(' in without_templates(stmt) or re.search(r'\b(class|struct|enum|union)\b', stmt):
                        stmt = '\x00'
            elif c == '}':
                depth -= 1
                if depth == 1 and stmt.startswith('\x00'):
                    stmt = ''
                    i += 1
                    continue
            elif depth == 1 and c == ';':
                if access == 'public' and not stmt.startswith('\x00') and is_data_member(stmt):
                    members.append(re.findall(r'(\w+)\s*(?:\[[^\]]*\])?\s*$',
                                              without_templates(stmt).split('=')[0].split('{')[0])[0])
                stmt = ''
                i += 1
                continue
            elif depth == 1 and c == ':' and re.fullmatch(r'\s*(public|protected|private|signals)\s*(slots)?\s*',
                                                          stmt.replace('\x00', '')):
                access = stmt.replace('\x00', '').split()[0]
                stmt = ''
                i += 1
                continue
            if depth == 1 or (depth == 2 and c == '{'):
                if c != '{':
                    stmt += c
            elif depth >= 2 and not stmt.startswith('\x00'):
                stmt += c
            i += 1
        yield name, members


def main():
    args = sys.argv[1:]
    minimum = 1
    if args[:1] == ['--min']:
        minimum = int(args[1])
        args = args[2:]
    rows = []
    for folder in args or ['src']:
        for header in sorted(pathlib.Path(folder).rglob('*.h')):
            for name, members in classes(strip(header.read_text(encoding='utf-8'))):
                if len(members) >= minimum:
                    rows.append((len(members), name, str(header)))
    for count, name, header in sorted(rows, reverse=True):
        print(f'{count:4d}  {name:28s} {header}')


if __name__ == '__main__':
    main()
