/* The least an .xlsx export of the benchmark table can cost: bare libxlsxwriter writing the
 * cells the grid's export writes, with the same formats (a thin border and top alignment on
 * every cell, the number formats of each column, a bold header row frozen at the top, a bold
 * row of SUM formulas), in constant-memory mode. The rows are read into memory first, as
 * the grid holds them; only the writing is timed.
 *
 *   anchor_xlsx HOST PORT USER DATABASE TABLE FILE      (the password in MYSQL_PWD)
 *
 * Prints the seconds the writing took (wall, then processor). */
#include <mysql.h>
#include <xlsxwriter.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The column kinds the export tells apart; each decides a cell's number format, whether a field is
   written as a number, and whether the column gets a SUM in the last row. */
enum kind { TEXT, INTEGER, DECIMAL, REAL, BOOLEAN, DATETIME };

static double now(clockid_t clock)
{
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* TINYINT(1), as the `activo` column is declared, comes back with length 1 and is treated as a
   boolean: written as a number but left out of the totals. */
static enum kind kind_of(const MYSQL_FIELD *f)
{
    switch (f->type) {
    case MYSQL_TYPE_TINY:
        return f->length == 1 ? BOOLEAN : INTEGER;
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
        return INTEGER;
    case MYSQL_TYPE_NEWDECIMAL:
    case MYSQL_TYPE_DECIMAL:
        return DECIMAL;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return REAL;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return DATETIME;
    default:
        return TEXT;
    }
}

/* Each call adds a new format to the workbook: two per column (plain and bold for the totals row)
   plus the header and text formats, so a table of eight columns creates eighteen. For DECIMAL the
   pattern gets one zero per decimal, e.g. 2 gives "0.00"; the bound of 30 keeps "0." plus the
   zeros within the 40-byte buffer. */
static lxw_format *format_for(lxw_workbook *wb, int bold, enum kind k, unsigned decimals)
{
    lxw_format *f = workbook_add_format(wb);
    format_set_border(f, LXW_BORDER_THIN);
    format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (bold)
        format_set_bold(f);
    if (k == INTEGER) {
        format_set_num_format(f, "0");
    } else if (k == DECIMAL) {
        char pattern[40] = "0";
        if (decimals > 0 && decimals < 30) {
            strcat(pattern, ".");
            for (unsigned i = 0; i < decimals; ++i)
                strcat(pattern, "0");
        }
        format_set_num_format(f, pattern);
    } else if (k == DATETIME) {
        format_set_num_format(f, "dd/mm/yyyy hh:mm:ss");
    }
    return f;
}

/* Days from 1970-01-01 of a civil date (Howard Hinnant's algorithm). */
static long days_from_civil(long y, unsigned m, unsigned d)
{
    /* Treats January and February as the end of the previous year, so the leap day falls last in
       the counted year. */
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = (unsigned)(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long)doe - 719468;
}

/* "YYYY-MM-DD HH:MM:SS" as an Excel serial; 0 when it is not one. */
static int datetime_serial(const char *s, double *serial)
{
    int y, mo, d, h, mi;
    double sec;
    /* Rejects years before 1900 and months below 1; a string that parses gets the days since
       1970-01-01 moved by 25569 into Excel's day numbering, plus the time as a fraction of a day.
       Example: 2020-01-01 00:00:00 gives 18262 + 25569 = 43831.0. */
    if (sscanf(s, "%4d-%2d-%2d %2d:%2d:%lf", &y, &mo, &d, &h, &mi, &sec) != 6 || y < 1900 || mo < 1)
        return 0;
    *serial = (double)(days_from_civil(y, (unsigned)mo, (unsigned)d) + 25569) + (h * 3600.0 + mi * 60.0 + sec) / 86400.0;
    return 1;
}

/* Turns a zero-based column index into Excel letters by counting in base 26 with no zero digit.
   Example: c = 27 gives v = 28, first 'B', then v = 1 gives 'A', and the reversal yields "AB". */
static char *column_letter(unsigned c, char *out)
{
    char tmp[8];
    int n = 0;
    for (unsigned v = c + 1; v > 0; v = (v - 1) / 26)
        tmp[n++] = (char)('A' + (v - 1) % 26);
    for (int i = 0; i < n; ++i)
        out[i] = tmp[n - 1 - i];
    out[n] = 0;
    return out;
}

int main(int argc, char **argv)
{
    if (argc != 7) {
        fprintf(stderr, "uso: %s HOST PORT USER DATABASE TABLE FILE\n", argv[0]);
        return 2;
    }
    MYSQL *m = mysql_init(NULL);
    /* The connection is forced over TCP, so a HOST of localhost does not go through a local
       socket. */
    unsigned int protocol = MYSQL_PROTOCOL_TCP;
    mysql_optionsv(m, MYSQL_OPT_PROTOCOL, &protocol);
    if (!mysql_real_connect(m, argv[1], argv[3], getenv("MYSQL_PWD"), argv[4], (unsigned)atoi(argv[2]), NULL, 0)) {
        fprintf(stderr, "error: %s\n", mysql_error(m));
        return 1;
    }
    char sql[256];
    snprintf(sql, sizeof sql, "SELECT * FROM %s", argv[5]);
    if (mysql_query(m, sql)) {
        fprintf(stderr, "error: %s\n", mysql_error(m));
        return 1;
    }
    /* mysql_store_result brings every row into client memory here, before the clock starts, so the
       timed part is only the writing. */
    MYSQL_RES *res = mysql_store_result(m);
    const unsigned columns = mysql_num_fields(res);
    const MYSQL_FIELD *fields = mysql_fetch_fields(res);
    enum kind *kinds = calloc(columns, sizeof *kinds);
    lxw_format **formats = calloc(columns, sizeof *formats);
    lxw_format **sum_formats = calloc(columns, sizeof *sum_formats);
    double *sums = calloc(columns, sizeof *sums);

    const double wall0 = now(CLOCK_MONOTONIC), cpu0 = now(CLOCK_PROCESS_CPUTIME_ID);
    lxw_workbook_options options = {0};
    /* In constant-memory mode libxlsxwriter streams each row to a temporary file once the next row
       is begun, so cells must be written in row order; zip64 lets the archive grow past the plain
       zip size limits. */
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(argv[6], &options);
    lxw_format *title = format_for(wb, 1, TEXT, 0);
    lxw_format *text = format_for(wb, 0, TEXT, 0);
    for (unsigned c = 0; c < columns; ++c) {
        kinds[c] = kind_of(&fields[c]);
        formats[c] = format_for(wb, 0, kinds[c], fields[c].decimals);
        sum_formats[c] = format_for(wb, 1, kinds[c], fields[c].decimals);
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Hoja1");
    for (unsigned c = 0; c < columns; ++c) {
        worksheet_set_column_pixels(ws, (lxw_col_t)c, (lxw_col_t)c, 100, NULL);
        worksheet_write_string(ws, 0, (lxw_col_t)c, fields[c].name, title);
    }
    worksheet_freeze_panes(ws, 1, 0);
    lxw_row_t row = 1;
    MYSQL_ROW r;
    while ((r = mysql_fetch_row(res))) {
        for (unsigned c = 0; c < columns; ++c) {
            const lxw_col_t col = (lxw_col_t)c;
            /* A NULL field becomes an empty cell that still carries the column's border and number
               format. */
            if (!r[c]) {
                worksheet_write_blank(ws, row, col, formats[c]);
                continue;
            }
            double v = 0;
            char *end = NULL;
            switch (kinds[c]) {
            case INTEGER:
            case DECIMAL:
            case REAL:
            case BOOLEAN:
                v = strtod(r[c], &end);
                /* Only a field strtod consumes entirely counts as a number; otherwise, as with any
                   DATETIME the parser rejects, the switch falls through to a string cell in the
                   plain text format. */
                if (end && *end == 0) {
                    worksheet_write_number(ws, row, col, v, formats[c]);
                    if (kinds[c] != BOOLEAN)
                        sums[c] += v;
                    continue;
                }
                break;
            case DATETIME:
                if (datetime_serial(r[c], &v)) {
                    worksheet_write_number(ws, row, col, v, formats[c]);
                    continue;
                }
                break;
            default:
                break;
            }
            worksheet_write_string(ws, row, col, r[c], text);
        }
        /* After the loop `row` is the zero-based index of the totals row, which is also the
           one-based Excel number of the last data row. */
        ++row;
    }
    for (unsigned c = 0; c < columns; ++c) {
        if (kinds[c] == INTEGER || kinds[c] == DECIMAL || kinds[c] == REAL) {
            char letter[8], formula[64];
            column_letter(c, letter);
            /* Example: three data rows leave row = 4, giving "=SUM(A2:A4)" written on Excel row 5. */
            snprintf(formula, sizeof formula, "=SUM(%s2:%s%u)", letter, letter, (unsigned)row);
            /* The running sum is stored as the formula's cached result, so a reader that does not
               recalculate still shows the total. */
            worksheet_write_formula_num(ws, row, (lxw_col_t)c, formula, sum_formats[c], sums[c]);
        } else {
            /* Columns without a total get an empty cell in the bold header format, so the totals
               row keeps its border across the sheet. */
            worksheet_write_blank(ws, row, (lxw_col_t)c, title);
        }
    }
    /* workbook_close assembles and writes the file, so it stays inside the timed span; the result
       set is freed only after the clock stops. */
    const lxw_error error = workbook_close(wb);
    const double wall = now(CLOCK_MONOTONIC) - wall0, cpu = now(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    mysql_free_result(res);
    mysql_close(m);
    if (error != LXW_NO_ERROR) {
        fprintf(stderr, "error: %s\n", lxw_strerror(error));
        return 1;
    }
    printf("%.4f %.4f\n", wall, cpu);
    return 0;
}
