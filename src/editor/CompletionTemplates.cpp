/*
 * Supplies the fixed content of the statement completion list: a title string and a table of
 * shown-label and inserted-text pairs. The list is a function-local static, built on the first
 * call and then shared by every caller through a const reference, so its order here is the order
 * the list shows.
 */
#include "CompletionTemplates.h"

namespace editor {

QString tituloPlantillas()
{
    // A new string on each call, unlike the template list below.
    return QStringLiteral("COMANDOS");
}

// Labels are not unique keys: REPEAT appears twice, once with accented placeholder text and once
// without, and IF sits beside IF...THEN...END IF. Some inserted texts are left for the user to
// finish: DECLARE CURSOR ends after FOR with no semicolon, ELSE has no END IF, and READS|MODIFIES
// leaves a choice between the two. The CREATE FUNCTION snippet inserts two statements, a DROP
// FUNCTION IF EXISTS before the create.
const QList<PlantillaSql> &plantillasSql()
{
    // The temporary-table pair runs as written: the table keeps a single primary key, and
    // the drop names the table the create makes.
    static const QList<PlantillaSql> templates{
        {"CREATE TABLE", "CREATE TABLE nombre_tabla (\r\n  id INT PRIMARY KEY,\r\n  nombre VARCHAR(100)\r\n);"},
        {"CREATE VIEW", "CREATE VIEW vista_nombre AS SELECT * FROM nombre_tabla;"},
        {"CREATE INDEX", "CREATE INDEX idx_nombre ON tabla (columna);"},
        {"CREATE UNIQUE INDEX", "CREATE UNIQUE INDEX idx_unico ON tabla (columna);"},
        {"CREATE PROCEDURE", "CREATE PROCEDURE nombre_proc()\r\nREADS|MODIFIES SQL DATA\r\nBEGIN\r\n  -- código\r\nEND;"},
        {"CREATE FUNCTION", "CREATE FUNCTION nombre_func()\r\nRETURNS INT\r\nBEGIN\r\n  RETURN 0;\r\nEND;"},
        {"CREATE TRIGGER", "CREATE TRIGGER trg_nombre \r\nBEFORE INSERT ON tabla \r\nFOR EACH ROW\r\nBEGIN\r\n  -- código\r\nEND;"},
        {"ALTER TABLE ADD COLUMN", "ALTER TABLE nombre_tabla ADD COLUMN nueva_columna INT;"},
        {"ALTER TABLE MODIFY COLUMN", "ALTER TABLE nombre_tabla MODIFY COLUMN columna VARCHAR(255);"},
        {"RENAME TABLE", "RENAME TABLE viejo_nombre TO nuevo_nombre;"},
        {"DROP TABLE", "DROP TABLE nombre_tabla;"},
        {"DROP VIEW", "DROP VIEW vista_nombre;"},
        {"DROP PROCEDURE", "DROP PROCEDURE nombre_proc;"},
        {"DROP FUNCTION", "DROP FUNCTION nombre_func;"},
        {"BEGIN...END", "BEGIN\r\n  -- código\r\nEND;"},
        {"DECLARE variable", "DECLARE variable INT DEFAULT 0;"},
        {"SET variable", "SET variable = valor;"},
        {"IF...THEN...END IF", "IF condición THEN\r\n  -- código\r\nEND IF;"},
        {"ELSE", "ELSE\r\n  -- código alternativo"},
        {"LOOP", "LOOP\r\n  -- código\r\nEND LOOP;"},
        {"WHILE", "WHILE condición DO\r\n  -- código\r\nEND WHILE;"},
        {"REPEAT", "REPEAT\r\n  -- código\r\nUNTIL condición;"},
        {"LEAVE", "LEAVE nombre_bucle;"},
        {"ITERATE", "ITERATE nombre_bucle;"},
        {"DECLARE CURSOR", "DECLARE nombre_cursor CURSOR FOR"},
        {"OPEN CURSOR", "OPEN nombre_cursor;"},
        {"FETCH INTO", "FETCH nombre_cursor INTO var1, var2;"},
        {"CLOSE CURSOR", "CLOSE nombre_cursor;"},
        {"DECLARE HANDLER", "DECLARE CONTINUE HANDLER FOR NOT FOUND SET flag = TRUE;"},
        {"IF", "IF condicion THEN\r\n  -- codigo\r\nEND IF;"},
        {"WHILE label", "label: WHILE condicion DO\r\n  -- codigo\r\nEND WHILE label;"},
        {"REPEAT", "REPEAT\r\n  -- codigo\r\nUNTIL condicion;"},
        {"CREATE PROCEDURE (snippet)", "CREATE PROCEDURE nombre_proc()\r\nBEGIN\r\n  -- codigo\r\nEND;"},
        {"CREATE FUNCTION (snippet)", "DROP FUNCTION IF EXISTS nombre_func; \r\nCREATE FUNCTION nombre_func()\r\n RETURNS INT\r\n DETERMINISTIC\r\nBEGIN\r\n  RETURN 0;\r\nEND;"},
        {"CREATE TRIGGER INSERT(snippet)", "CREATE TRIGGER trg_nombre ON tabla \r\nBEFORE INSERT \r\nFOR EACH ROW\r\nBEGIN\r\n  -- codigo\r\nEND;"},
        {"CREATE TEMPORARY TABLE(snippet)", "CREATE TEMPORARY TABLE temp_clientes ( \r\n\tid INT AUTO_INCREMENT PRIMARY KEY, \r\n\tcliente_id INT, \r\n\tnombre VARCHAR(100), \r\n\temail VARCHAR(100), \r\n\tfecha TIMESTAMP DEFAULT CURRENT_TIMESTAMP, \r\n\tINDEX idx_cliente (cliente_id),\r\n\tINDEX idx_producto_fecha (cliente_id, fecha)\r\n)ENGINE=INNODB;"},
        {"DROP TEMPORARY TABLE", "DROP TEMPORARY TABLE IF EXISTS temp_clientes;"},
        {"SELECT", "SELECT * \r\nFROM nombre_tabla \r\n WHERE condicion;"},
        {"INSERT", "INSERT INTO tabla (col1, col2)\r\n\t VALUES (val1, val2);"},
        {"UPDATE", "UPDATE tabla \r\n SET col1 = val1 \r\n WHERE condicion;"},
        {"DELETE", "DELETE FROM tabla \r\n WHERE condicion;"},
        {"CASE", "CASE variable\nWHEN 1 THEN \nWHEN 2 THEN \nWHEN 3 THEN \nELSE \nEND\n"}};
    // Line breaks inside the texts are \r\n in every entry but CASE, which uses \n and ends with
    // one; adding or removing an entry changes the count of 42 the header gives.
    return templates;
}

} // namespace editor
