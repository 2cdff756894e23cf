/*
 * Writes the export source into an .xlsx workbook with libxlsxwriter in constant-memory mode, in
 * which rows must be written in ascending order. Libro owns the workbook handle and its formats.
 * escribir() opens the first sheet, then for each row lets siguienteFila() start a further sheet
 * when the current one reaches the row limit, and writes every cell as a number when its text
 * parses for the column's class, otherwise as text. It ends with a row of SUM formulas over all
 * sheets. cerrar() writes the file; without it, the destructor only frees the workbook.
 */
#include "GridExportXlsx.h"

#include "GridExportProgress.h"
#include "GridExportSource.h"

#include "db/DbError.h"

#include <QDate>

#include <xlsxwriter.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace grid {

namespace {

bool esHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Spreadsheet programs read "_xHHHH_" in a cell's text as the character it names (the
// library writes control characters that way), so a text that holds one literally would
// come back as another: its "_" is written as "_x005F_" to keep it.
void asignarEscapado(std::string &destino, std::string_view texto)
{
    destino.clear();
    for (size_t i = 0; i < texto.size(); ++i) {
        // Escapes only an underscore that starts a complete _xHHHH_ run: "_x0041_" becomes
        // "_x005F_x0041_", while "_x41_" is copied unchanged.
        if (texto[i] == '_' && i + 6 < texto.size() && texto[i + 1] == 'x' && esHex(texto[i + 2])
            && esHex(texto[i + 3]) && esHex(texto[i + 4]) && esHex(texto[i + 5]) && texto[i + 6] == '_')
            destino += "_x005F";
        destino += texto[i];
    }
}

// Excel keeps 15 significant digits: a longer number is written as text rather than
// changed silently.
constexpr int DigitosExactos = 15;
// The longest text an Excel cell holds, in characters.
constexpr int MaxCaracteresCelda = 32767;

enum class Clase { Texto, Memo, Entero, Decimal, Real, Logico, Fecha, FechaHora, Hora };

// Maps the field type to how a cell is parsed and formatted; any type not listed, Blob and
// VarBytes included, is text.
Clase claseDe(db::DataType type)
{
    switch (type) {
    case db::DataType::Integer:
    case db::DataType::Largeint:
        return Clase::Entero;
    case db::DataType::BCD:
        return Clase::Decimal;
    case db::DataType::Float:
        return Clase::Real;
    case db::DataType::Boolean:
        return Clase::Logico;
    case db::DataType::Memo:
        return Clase::Memo;
    case db::DataType::Date:
        return Clase::Fecha;
    case db::DataType::DateTime:
        return Clase::FechaHora;
    case db::DataType::Time:
        return Clase::Hora;
    default:
        return Clase::Texto;
    }
}

bool seSuma(Clase c)
{
    return c == Clase::Entero || c == Clase::Decimal || c == Clase::Real;
}

bool leerNumero(std::string_view s, double &valor, bool exacto)
{
    if (s.empty())
        return false;
    // Counts every digit, decimals included, so "1234567890.123456", with 16 digits, is refused
    // and goes out as text.
    if (exacto) {
        int digitos = 0;
        for (char ch : s)
            digitos += ch >= '0' && ch <= '9';
        if (digitos > DigitosExactos)
            return false;
    }
    const char *first = s.data();
    // from_chars does not accept a leading '+', so it is skipped; the whole string must parse, so
    // "12abc" is not a number.
    if (*first == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), valor);
    return ec == std::errc() && end == s.data() + s.size();
}

template <typename T>
bool leerEntero(std::string_view &s, size_t digitos, T &valor)
{
    // Reads exactly digitos characters as one number and consumes them; fewer characters, or any
    // that are not part of the number, fail.
    if (s.size() < digitos)
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + digitos, valor);
    if (ec != std::errc() || end != s.data() + digitos)
        return false;
    s.remove_prefix(digitos);
    return true;
}

bool saltar(std::string_view &s, char c)
{
    if (s.empty() || s.front() != c)
        return false;
    s.remove_prefix(1);
    return true;
}

// "HH:MM:SS[.ffffff]" (hours may have more digits) as a fraction of a day.
bool leerHora(std::string_view s, double &dias)
{
    // Hours run up to the first colon, so durations past 24 hours pass: "25:30:00" gives (90000 +
    // 1800 + 0) / 86400 = 1.0625 days.
    const size_t dosPuntos = s.find(':');
    if (dosPuntos == std::string_view::npos || dosPuntos == 0)
        return false;
    int h = 0, m = 0;
    double seg = 0;
    if (!leerEntero(s, dosPuntos, h) || !saltar(s, ':') || !leerEntero(s, 2, m) || !saltar(s, ':'))
        return false;
    // The seconds may carry a fraction and must end the text.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seg);
    if (ec != std::errc() || end != s.data() + s.size() || h < 0 || m > 59 || seg >= 60)
        return false;
    dias = (h * 3600.0 + m * 60.0 + seg) / 86400.0;
    return true;
}

// "YYYY-MM-DD[ HH:MM:SS[.ffffff]]" as an Excel serial date. Zero dates and days before
// March 1900 (where Excel's calendar is off by one) are not dates to Excel.
bool leerFecha(std::string_view s, bool conHora, double &serial)
{
    int y = 0, m = 0, d = 0;
    if (!leerEntero(s, 4, y) || !saltar(s, '-') || !leerEntero(s, 2, m) || !saltar(s, '-') || !leerEntero(s, 2, d))
        return false;
    // QDate rejects days that do not exist, such as the 31st of February.
    const QDate fecha(y, m, d);
    if (!fecha.isValid() || fecha < QDate(1900, 3, 1))
        return false;
    // Counts days since 1899-12-30, which matches Excel's serials from March 1900 on: 1900-03-01
    // gives 61, and with " 12:00:00" it gives 61.5.
    serial = double(QDate(1899, 12, 30).daysTo(fecha));
    // A plain date must have nothing after the day.
    if (!conHora)
        return s.empty();
    double hora = 0;
    // hora >= 1 keeps a datetime's time within one day.
    if (!saltar(s, ' ') || !leerHora(s, hora) || hora >= 1)
        return false;
    serial += hora;
    return true;
}

std::string letraColumna(int column)
{
    std::string letras;
    // Bijective base 26: column 0 gives A, 25 gives Z, and 26 gives AA (c = 27 yields A, then c =
    // 1 yields A).
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letras.insert(letras.begin(), char('A' + (c - 1) % 26));
    return letras;
}

// One workbook being written: its formats, the sheet in use and the next row on it.
class Libro {
public:
    Libro(const QString &path, const GridExportSource &source, qint64 rowsPerSheet)
        : m_source(source), m_rowsPerSheet(rowsPerSheet), m_path(path.toLocal8Bit())
    {
        // zip64 lets the archive go past the classic ZIP size limits.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        m_libro = workbook_new_opt(m_path.constData(), &options);
        if (!m_libro)
            throw db::DbError(QStringLiteral("No se pudo crear el archivo %1").arg(path));
        // The formats are needed before the first sheet, whose title row and every later cell
        // point at them.
        crearFormatos();
    }
    ~Libro()
    {
        if (m_libro)
            lxw_workbook_free(m_libro);
    }
    // Copying is deleted because the object owns the workbook handle that the destructor frees.
    Libro(const Libro &) = delete;
    Libro &operator=(const Libro &) = delete;

    bool escribir(GridExportProgress &progress);
    void cerrar(const QString &path);

private:
    // One per export column: its class, the format for data cells, a bold one for the sum row, and
    // the running total of the values written as numbers.
    struct Columna {
        Clase clase;
        lxw_format *formato;
        lxw_format *formatoSuma;
        long double suma = 0;
    };

    lxw_format *formato(bool negrita, Clase clase, int decimales);
    void crearFormatos();
    void nuevaHoja();
    void siguienteFila();
    void escribirTexto(lxw_row_t fila, lxw_col_t col, const char *data, size_t size, lxw_format *f);
    void escribirCelda(qint64 registro, int c);
    void escribirSumas();

    const GridExportSource &m_source;
    qint64 m_rowsPerSheet;
    QByteArray m_path;
    lxw_workbook *m_libro = nullptr;
    lxw_format *m_titulo = nullptr;
    lxw_format *m_texto = nullptr;
    std::vector<Columna> m_columnas;
    lxw_worksheet *m_hoja = nullptr;
    // The second value is the 0-based index of the last data row on that sheet, or 0 while it has
    // none; escribirSumas turns it into range ends.
    std::vector<std::pair<std::string, qint64>> m_hojas;   // name, last row written
    qint64 m_fila = 0;
    std::string m_buffer;
};

lxw_format *Libro::formato(bool negrita, Clase clase, int decimales)
{
    lxw_format *f = workbook_add_format(m_libro);
    // Every cell format has a thin border and top alignment; the bold ones serve titles and sums.
    format_set_border(f, LXW_BORDER_THIN);
    format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (negrita)
        format_set_bold(f);
    switch (clase) {
    case Clase::Memo:
        if (!negrita)
            format_set_text_wrap(f);
        break;
    case Clase::Entero:
        format_set_num_format(f, "0");
        break;
    case Clase::Decimal:
        // Two decimals give "0.00"; the number of zeros is capped at 30, and 0 or fewer decimals
        // give "0".
        format_set_num_format(f, decimales > 0 ? ("0." + std::string(size_t(std::min(decimales, 30)), '0')).c_str() : "0");
        break;
    case Clase::Fecha:
        format_set_num_format(f, "dd/mm/yyyy");
        break;
    case Clase::FechaHora:
        format_set_num_format(f, "dd/mm/yyyy hh:mm:ss");
        break;
    case Clase::Hora:
        format_set_num_format(f, "[h]:mm:ss");
        break;
    default:
        break;
    }
    return f;
}

void Libro::crearFormatos()
{
    m_titulo = formato(true, Clase::Texto, 0);
    m_texto = formato(false, Clase::Texto, 0);
    for (const GridExportSource::Column &c : m_source.columns()) {
        const Clase clase = claseDe(c.type);
        m_columnas.push_back({clase, formato(false, clase, c.decimals), formato(true, clase, c.decimals)});
    }
}

void Libro::nuevaHoja()
{
    // Sheets are named Hoja1, Hoja2 and so on. Each repeats the title row and the column widths in
    // pixels; the title row is frozen, and data starts at row 1.
    const std::string nombre = "Hoja" + std::to_string(m_hojas.size() + 1);
    m_hoja = workbook_add_worksheet(m_libro, nombre.c_str());
    if (!m_hoja)
        throw db::DbError(QStringLiteral("No se pudo agregar la hoja %1").arg(QString::fromStdString(nombre)));
    m_hojas.emplace_back(nombre, 0);
    const auto &columns = m_source.columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        worksheet_set_column_pixels(m_hoja, lxw_col_t(c), lxw_col_t(c), uint32_t(std::max(columns[c].width, 0)),
                                    nullptr);
        const QByteArray titulo = columns[c].title.toUtf8();
        escribirTexto(0, lxw_col_t(c), titulo.constData(), size_t(titulo.size()), m_titulo);
    }
    worksheet_freeze_panes(m_hoja, 1, 0);
    m_fila = 1;
}

// Moves to the next row, on a new sheet when this one is full.
void Libro::siguienteFila()
{
    // Row 0 holds the titles, so a sheet gets m_rowsPerSheet - 1 data rows: with 3, data goes to
    // rows 1 and 2, and the next row opens a new sheet.
    if (!m_hoja || m_fila >= m_rowsPerSheet)
        nuevaHoja();
}

void Libro::escribirTexto(lxw_row_t fila, lxw_col_t col, const char *data, size_t size, lxw_format *f)
{
    asignarEscapado(m_buffer, std::string_view(data, size));
    // A text over Excel's cell limit is cut to its first 32767 UTF-16 characters, escaped again
    // and written once more.
    if (worksheet_write_string(m_hoja, fila, col, m_buffer.c_str(), f) == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        const QByteArray corto = QString::fromUtf8(data, qsizetype(size)).left(MaxCaracteresCelda).toUtf8();
        asignarEscapado(m_buffer, std::string_view(corto.constData(), size_t(corto.size())));
        worksheet_write_string(m_hoja, fila, col, m_buffer.c_str(), f);
    }
}

void Libro::escribirCelda(qint64 registro, int c)
{
    Columna &columna = m_columnas[size_t(c)];
    const auto fila = lxw_row_t(m_fila);
    const auto col = lxw_col_t(c);
    const db::Cell cell = m_source.cell(registro, c);
    // NULL becomes a blank cell that still carries the column's border format.
    if (cell.isNull) {
        worksheet_write_blank(m_hoja, fila, col, columna.formato);
        return;
    }
    const std::string_view s = cell.view();
    double valor = 0;
    bool numero = false;
    switch (columna.clase) {
    case Clase::Entero:
    case Clase::Decimal:
        numero = leerNumero(s, valor, true);
        break;
    case Clase::Real:
    case Clase::Logico:
        numero = leerNumero(s, valor, false);
        break;
    case Clase::Fecha:
        numero = leerFecha(s, false, valor);
        break;
    case Clase::FechaHora:
        numero = leerFecha(s, true, valor);
        break;
    case Clase::Hora:
        numero = leerHora(s, valor);
        break;
    default:
        break;
    }
    // Only values written as numbers join the column's total, so texts that failed to parse do
    // not.
    if (numero) {
        worksheet_write_number(m_hoja, fila, col, valor, columna.formato);
        if (seSuma(columna.clase))
            columna.suma += valor;
        return;
    }
    // Text that is not Memo goes out with the plain text format rather than the column's number or
    // date format; Memo keeps its wrapping.
    lxw_format *f = columna.clase == Clase::Memo ? columna.formato : m_texto;
    const db::DataType type = m_source.columns()[size_t(c)].type;
    if (type == db::DataType::Blob || type == db::DataType::VarBytes) {
        std::string texto;
        GridExportSource::appendText(texto, cell, type);
        escribirTexto(fila, col, texto.data(), texto.size(), f);
    } else {
        escribirTexto(fila, col, cell.data, cell.size, f);
    }
}

void Libro::escribirSumas()
{
    // The sum row may itself open a new sheet when the last one is full.
    siguienteFila();
    for (size_t c = 0; c < m_columnas.size(); ++c) {
        const Columna &columna = m_columnas[c];
        if (!seSuma(columna.clase)) {
            worksheet_write_blank(m_hoja, lxw_row_t(m_fila), lxw_col_t(c), m_titulo);
            continue;
        }
        // Every sheet's rows, the sum row's own sheet included when it holds any.
        std::string rangos;
        const std::string letra = letraColumna(int(c));
        // Each sheet holding data adds one range, ending at its last 0-based row + 1: sheets with
        // last rows 5 and 2 give Hoja1!A2:A6,Hoja2!A2:A3. The sheet prefix is left out when there
        // is only one sheet.
        for (const auto &[hoja, ultima] : m_hojas) {
            if (ultima < 1)
                continue;
            if (!rangos.empty())
                rangos += ',';
            if (m_hojas.size() > 1)
                rangos += hoja + '!';
            rangos += letra + "2:" + letra + std::to_string(ultima + 1);
        }
        const std::string formula = "=SUM(" + rangos + ")";
        // double(suma) is stored as the formula's cached result, which readers that do not
        // recalculate show.
        worksheet_write_formula_num(m_hoja, lxw_row_t(m_fila), lxw_col_t(c), formula.c_str(), columna.formatoSuma,
                                    double(columna.suma));
    }
    ++m_fila;
}

bool Libro::escribir(GridExportProgress &progress)
{
    const int columnas = int(m_source.columns().size());
    const qint64 filas = m_source.rowCount();
    // The first sheet is opened even when there are no rows, so the file always has its title row.
    nuevaHoja();
    for (qint64 r = 0; r < filas; ++r) {
        siguienteFila();
        for (int c = 0; c < columnas; ++c)
            escribirCelda(r, c);
        // Recorded after each row, so the sum ranges end at the last row written on this sheet.
        m_hojas.back().second = m_fila;
        ++m_fila;
        if ((r + 1) % GridExportProgress::Step == 0) {
            progress.done.store(r + 1, std::memory_order_relaxed);
            if (progress.cancelled.load(std::memory_order_relaxed))
                return false;
        }
    }
    // An empty export gets no sum row.
    if (filas > 0)
        escribirSumas();
    progress.done.store(filas, std::memory_order_relaxed);
    return true;
}

void Libro::cerrar(const QString &path)
{
    const lxw_error error = workbook_close(m_libro);
    m_libro = nullptr;   // freed by workbook_close, whatever it returned
    if (error != LXW_NO_ERROR)
        throw db::DbError(QStringLiteral("No se pudo escribir el archivo %1: %2")
                              .arg(path, QString::fromUtf8(lxw_strerror(error))));
}

} // namespace

bool GridExportXlsx::writeFile(const QString &path, GridExportProgress &progress) const
{
    // Libro's destructor releases the workbook on the cancel path and the throw path.
    Libro libro(path, m_source, m_rowsPerSheet);
    // Nothing reaches the file before the workbook is closed: a cancelled pass leaves
    // whatever was there before.
    if (!libro.escribir(progress))
        return false;
    libro.cerrar(path);
    return true;
}

} // namespace grid
