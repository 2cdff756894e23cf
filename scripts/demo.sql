-- Demo database for trying the program: a small shop with related tables, most column
-- types, NULLs, Spanish text, a view, routines, triggers and an event.
-- Rows are generated with the Sequence engine (seq_1_to_N) so this file stays short.
-- Load with: mariadb ... < scripts/demo.sql

SET NAMES utf8mb4;

CREATE DATABASE demo CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
USE demo;

CREATE TABLE categorias (
    id            INT NOT NULL AUTO_INCREMENT,
    nombre        VARCHAR(60) NOT NULL,
    descripcion   TEXT NULL,
    activa        TINYINT(1) NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_categorias_nombre (nombre)
) ENGINE=InnoDB COMMENT='Familias de productos';

CREATE TABLE clientes (
    id                INT NOT NULL AUTO_INCREMENT,
    nombre            VARCHAR(60) NOT NULL,
    apellidos         VARCHAR(120) NULL,
    email             VARCHAR(120) NULL,
    telefono          VARCHAR(20) NULL,
    ciudad            VARCHAR(60) NULL,
    fecha_nacimiento  DATE NULL,
    fecha_alta        DATETIME NOT NULL,
    tipo              ENUM('particular','empresa','administración') NOT NULL DEFAULT 'particular',
    vip               TINYINT(1) NOT NULL DEFAULT 0,
    saldo             DECIMAL(12,2) NOT NULL DEFAULT 0.00,
    notas             TEXT NULL,
    preferencias      JSON NULL,
    actualizado       TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    PRIMARY KEY (id),
    UNIQUE KEY uk_clientes_email (email),
    KEY idx_clientes_ciudad (ciudad)
) ENGINE=InnoDB COMMENT='Clientes de la tienda';

CREATE TABLE productos (
    id            INT NOT NULL AUTO_INCREMENT,
    categoria_id  INT NOT NULL,
    codigo        VARCHAR(20) NOT NULL,
    nombre        VARCHAR(100) NOT NULL,
    descripcion   TEXT NULL,
    precio        DECIMAL(10,2) NOT NULL,
    peso_kg       DOUBLE NULL,
    stock         INT NOT NULL DEFAULT 0,
    disponible    TINYINT(1) NOT NULL DEFAULT 1,
    hora_corte    TIME NULL,
    foto          BLOB NULL,
    PRIMARY KEY (id),
    UNIQUE KEY uk_productos_codigo (codigo),
    KEY idx_productos_categoria (categoria_id),
    CONSTRAINT fk_productos_categoria FOREIGN KEY (categoria_id)
        REFERENCES categorias (id) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE pedidos (
    id             BIGINT NOT NULL AUTO_INCREMENT,
    cliente_id     INT NOT NULL,
    fecha          DATE NOT NULL,
    hora           TIME NOT NULL,
    estado         ENUM('pendiente','enviado','entregado','cancelado') NOT NULL DEFAULT 'pendiente',
    total          DECIMAL(12,2) NOT NULL DEFAULT 0.00,
    descuento      DOUBLE NULL,
    observaciones  VARCHAR(255) NULL,
    firma          VARBINARY(16) NULL,
    creado         TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (id),
    KEY idx_pedidos_cliente (cliente_id),
    KEY idx_pedidos_fecha (fecha),
    CONSTRAINT fk_pedidos_cliente FOREIGN KEY (cliente_id)
        REFERENCES clientes (id) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE pedido_detalle (
    pedido_id        BIGINT NOT NULL,
    linea            SMALLINT NOT NULL,
    producto_id      INT NOT NULL,
    cantidad         INT NOT NULL DEFAULT 1,
    precio_unitario  DECIMAL(10,2) NOT NULL,
    PRIMARY KEY (pedido_id, linea),
    KEY idx_detalle_producto (producto_id),
    CONSTRAINT fk_detalle_pedido FOREIGN KEY (pedido_id)
        REFERENCES pedidos (id) ON DELETE CASCADE,
    CONSTRAINT fk_detalle_producto FOREIGN KEY (producto_id)
        REFERENCES productos (id)
) ENGINE=InnoDB;

CREATE TABLE historial_precios (
    id               BIGINT NOT NULL AUTO_INCREMENT,
    producto_id      INT NOT NULL,
    precio_anterior  DECIMAL(10,2) NOT NULL,
    precio_nuevo     DECIMAL(10,2) NOT NULL,
    cambiado         DATETIME NOT NULL,
    PRIMARY KEY (id),
    CONSTRAINT fk_historial_producto FOREIGN KEY (producto_id)
        REFERENCES productos (id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- Data ----------------------------------------------------------------------------------

INSERT INTO categorias (nombre, descripcion, activa) VALUES
    ('Electrónica',  'Aparatos, cables y accesorios electrónicos', 1),
    ('Papelería',    'Cuadernos, bolígrafos y material de oficina', 1),
    ('Alimentación', 'Productos de la huerta y conservas', 1),
    ('Jardín',       NULL, 1),
    ('Juguetes',     'Para niños y niñas de todas las edades', 1),
    ('Librería',     'Novelas, ensayos y cómics en español', 1),
    ('Ferretería',   'Herramientas y tornillería', 0),
    ('Cosmética',    'Cuidado personal; artículos en promoción', 1);

INSERT INTO clientes (nombre, apellidos, email, telefono, ciudad, fecha_nacimiento, fecha_alta,
                      tipo, vip, saldo, notas, preferencias, actualizado)
SELECT ELT(1 + seq % 12, 'José', 'María', 'Ángel', 'Begoña', 'Íñigo', 'Nuria', 'Raúl',
           'Sofía', 'Óscar', 'Lucía', 'Martín', 'Iñaki'),
       IF(seq % 9 = 0, NULL,
          CONCAT(ELT(1 + seq % 10, 'García', 'Muñoz', 'Peña', 'Núñez', 'Sánchez', 'Gómez',
                     'Ibáñez', 'Martínez', 'Rodríguez', 'Castaño'), ' ',
                 ELT(1 + (seq DIV 10) % 7, 'López', 'Fernández', 'Pérez', 'Díaz', 'Álvarez',
                     'Ortuño', 'Jiménez'))),
       IF(seq % 11 = 0, NULL, CONCAT('cliente', seq, '@ejemplo.es')),
       IF(seq % 5 = 0, NULL, CONCAT('+34 6', LPAD((seq * 7919) % 100000000, 8, '0'))),
       ELT(1 + seq % 8, 'Madrid', 'Córdoba', 'Málaga', 'A Coruña', 'Logroño', 'Cádiz',
           'León', 'Ávila'),
       IF(seq % 6 = 0, NULL, DATE '1950-01-01' + INTERVAL (seq * 97) % 18000 DAY),
       TIMESTAMP '2019-01-01 08:00:00' + INTERVAL (seq * 104729) % 150000000 SECOND,
       ELT(1 + (seq % 10 > 6) + (seq % 10 = 9), 'particular', 'empresa', 'administración'),
       seq % 13 = 0,
       ROUND(((seq * 7907) % 500000) / 100 - 500, 2),
       IF(seq % 4 = 0,
          CONCAT('Cliente nº ', seq, ': prefiere la entrega por la mañana.\n',
                 'Pidió factura con el NIF de la compañía; añadir la dirección del almacén.'),
          NULL),
       IF(seq % 3 = 0, NULL,
          JSON_OBJECT('idioma', ELT(1 + seq % 3, 'es', 'ca', 'eu'),
                      'boletin', seq % 2 = 0,
                      'intereses', JSON_ARRAY(ELT(1 + seq % 4, 'cocina', 'fútbol', 'música',
                                                  'montaña'), seq % 50))),
       TIMESTAMP '2024-01-01 00:00:00' + INTERVAL (seq * 3571) % 20000000 SECOND
FROM seq_1_to_500;

INSERT INTO productos (categoria_id, codigo, nombre, descripcion, precio, peso_kg, stock,
                       disponible, hora_corte, foto)
SELECT 1 + seq % 8,
       CONCAT('P-', LPAD(seq, 5, '0')),
       CONCAT(ELT(1 + seq % 10, 'Cuaderno', 'Cargador', 'Jamón', 'Maceta', 'Peonza',
                  'Novela', 'Martillo', 'Crema', 'Piñones', 'Camión'), ' ',
              ELT(1 + (seq DIV 10) % 6, 'pequeño', 'grande', 'clásico', 'económico',
                  'de lujo', 'edición especial')),
       IF(seq % 5 = 0, NULL,
          CONCAT('Descripción del artículo ', seq, '. Fabricado en España; garantía de ',
                 1 + seq % 3, ' años.')),
       ROUND(0.5 + ((seq * 7919) % 25000) / 100, 2),
       IF(seq % 7 = 0, NULL, ((seq * 131) % 5000) / 1000 + 0.125),
       (seq * 37) % 400,
       seq % 17 <> 0,
       IF(seq % 4 = 0, NULL, SEC_TO_TIME(36000 + (seq * 900) % 28800)),
       IF(seq % 3 = 0, NULL, UNHEX(CONCAT(MD5(seq), SHA1(seq))))
FROM seq_1_to_300;

INSERT INTO pedidos (cliente_id, fecha, hora, estado, descuento, observaciones, firma, creado)
SELECT 1 + (seq * 7) % 500,
       DATE '2022-01-01' + INTERVAL (seq * 13) % 1000 DAY,
       SEC_TO_TIME((seq * 611) % 86400),
       ELT(1 + seq % 4, 'pendiente', 'enviado', 'entregado', 'cancelado'),
       IF(seq % 5 = 0, (seq % 20) / 100, NULL),
       IF(seq % 8 = 0, CONCAT('Entregar en portería — llamar antes (pedido ', seq, ')'), NULL),
       IF(seq % 2 = 0, UNHEX(MD5(CONCAT('pedido', seq))), NULL),
       TIMESTAMP '2022-01-01 09:30:00' + INTERVAL (seq * 28657) % 86400000 SECOND
FROM seq_1_to_3000;

INSERT INTO pedido_detalle (pedido_id, linea, producto_id, cantidad, precio_unitario)
SELECT p.seq, l.seq, 1 + (p.seq * 31 + l.seq * 17) % 300, 1 + (p.seq + l.seq) % 6,
       ROUND(0.5 + (((1 + (p.seq * 31 + l.seq * 17) % 300) * 7919) % 25000) / 100, 2)
FROM seq_1_to_3000 p
JOIN seq_1_to_3 l ON l.seq <= 1 + p.seq % 3;

UPDATE pedidos p
JOIN (SELECT pedido_id, SUM(cantidad * precio_unitario) AS importe
      FROM pedido_detalle GROUP BY pedido_id) d ON d.pedido_id = p.id
SET p.total = ROUND(d.importe * (1 - IFNULL(p.descuento, 0)), 2);

-- Views, routines, triggers and events ------------------------------------------------

CREATE VIEW v_pedidos_clientes AS
SELECT p.id AS pedido, p.fecha, p.estado, p.total,
       c.id AS cliente, CONCAT_WS(' ', c.nombre, c.apellidos) AS nombre_cliente, c.ciudad
FROM pedidos p
JOIN clientes c ON c.id = p.cliente_id;

DELIMITER $$

CREATE PROCEDURE sp_pedidos_cliente(IN p_cliente INT)
    READS SQL DATA
    COMMENT 'Pedidos de un cliente, del más reciente al más antiguo'
BEGIN
    SELECT id, fecha, hora, estado, total
    FROM pedidos
    WHERE cliente_id = p_cliente
    ORDER BY fecha DESC, hora DESC;
END$$

CREATE PROCEDURE sp_ajustar_stock(IN p_producto INT, IN p_cantidad INT, OUT p_stock INT)
    MODIFIES SQL DATA
BEGIN
    UPDATE productos SET stock = GREATEST(stock + p_cantidad, 0) WHERE id = p_producto;
    SELECT stock INTO p_stock FROM productos WHERE id = p_producto;
END$$

CREATE FUNCTION fn_total_pedido(p_pedido BIGINT) RETURNS DECIMAL(12,2)
    READS SQL DATA
BEGIN
    DECLARE v_total DECIMAL(12,2);
    SELECT IFNULL(SUM(cantidad * precio_unitario), 0) INTO v_total
    FROM pedido_detalle
    WHERE pedido_id = p_pedido;
    RETURN v_total;
END$$

CREATE FUNCTION fn_nombre_completo(p_nombre VARCHAR(60), p_apellidos VARCHAR(120))
    RETURNS VARCHAR(181)
    DETERMINISTIC NO SQL
BEGIN
    RETURN TRIM(CONCAT(p_nombre, ' ', IFNULL(p_apellidos, '')));
END$$

CREATE TRIGGER trg_detalle_ai AFTER INSERT ON pedido_detalle
FOR EACH ROW
BEGIN
    UPDATE pedidos
    SET total = total + NEW.cantidad * NEW.precio_unitario
    WHERE id = NEW.pedido_id;
END$$

CREATE TRIGGER trg_productos_au AFTER UPDATE ON productos
FOR EACH ROW
BEGIN
    IF NEW.precio <> OLD.precio THEN
        INSERT INTO historial_precios (producto_id, precio_anterior, precio_nuevo, cambiado)
        VALUES (NEW.id, OLD.precio, NEW.precio, NOW());
    END IF;
END$$

CREATE EVENT ev_purgar_cancelados
    ON SCHEDULE EVERY 1 DAY STARTS '2025-01-01 03:00:00'
    ON COMPLETION PRESERVE
    DISABLE
    COMMENT 'Borra los pedidos cancelados de hace más de dos años'
DO
BEGIN
    DELETE FROM pedidos
    WHERE estado = 'cancelado' AND fecha < CURDATE() - INTERVAL 2 YEAR;
END$$

DELIMITER ;
