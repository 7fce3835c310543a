-- Imports of whole files as a few statements instead of one call per line.
-- The caller opens a transaction, calls the Begin procedure (which creates
-- the session's staging table), inserts the file's rows into that table with
-- multi-row INSERTs of bound values, and calls the Apply procedure, which
-- writes them with the rules of the per-line procedures and drops the table.

DELIMITER //

DROP PROCEDURE IF EXISTS proc_Manifest_ImportBegin //
CREATE PROCEDURE proc_Manifest_ImportBegin()
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_Manifest_Import;
    CREATE TEMPORARY TABLE tmp_Manifest_Import (
        line     INT UNSIGNED NOT NULL,
        `order`  VARCHAR(64)  NULL,
        type     VARCHAR(64)  NULL,
        colours  TEXT         NULL,
        status   VARCHAR(32)  NULL,
        PRIMARY KEY (line),
        KEY ix_tmp_manifest_import_order (`order`)
    ) ENGINE=InnoDB;
END //

-- The staged lines of a manifest date, in line order, as
-- proc_Manifest_AddOrder adds them one by one (MyError_1: an empty order);
-- then every order that the date held before the import and that no line
-- names as it is written is marked removed, as proc_Manifest_RemoveOrder does.
DROP PROCEDURE IF EXISTS proc_Manifest_ImportApply //
CREATE PROCEDURE proc_Manifest_ImportApply(IN p_date DATE)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_own_tx BOOLEAN DEFAULT (@@in_transaction = 0);
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        IF v_own_tx THEN ROLLBACK; END IF;
        RESIGNAL;
    END;
    IF v_own_tx THEN START TRANSACTION; END IF;
    IF EXISTS (SELECT 1 FROM tmp_Manifest_Import WHERE `order` IS NULL OR TRIM(`order`) = '') THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;

    DROP TEMPORARY TABLE IF EXISTS tmp_Manifest_Gone;
    CREATE TEMPORARY TABLE tmp_Manifest_Gone (id INT UNSIGNED NOT NULL, PRIMARY KEY (id)) ENGINE=InnoDB;
    INSERT INTO tmp_Manifest_Gone (id)
        SELECT o.id FROM orders o
         WHERE o.manifest = p_date AND o.removed = 0
           AND NOT EXISTS (SELECT 1 FROM tmp_Manifest_Import s
                            WHERE s.`order` = o.`order` COLLATE utf8mb4_bin);

    IF p_date IS NOT NULL THEN
        INSERT IGNORE INTO manifests (manifest) VALUES (p_date);
    END IF;
    INSERT INTO orders (manifest, `order`, type, minix_colours, status, removed)
        SELECT p_date, TRIM(s.`order`), TRIM(COALESCE(s.type, '')), TRIM(COALESCE(s.colours, '')),
               IF(s.status = '', 'PLANNED', s.status), 0
          FROM (SELECT line, `order`, type, colours,
                       UPPER(REPLACE(TRIM(COALESCE(status, '')), ' ', '_')) AS status
                  FROM tmp_Manifest_Import) s
         ORDER BY s.line
        ON DUPLICATE KEY UPDATE
            type = VALUES(type),
            minix_colours = VALUES(minix_colours),
            status = IF(s.status = '', orders.status, s.status),
            removed = 0,
            updated_at = UTC_TIMESTAMP();

    UPDATE orders o JOIN tmp_Manifest_Gone g ON g.id = o.id
       SET o.removed = 1, o.updated_at = UTC_TIMESTAMP();
    DROP TEMPORARY TABLE IF EXISTS tmp_Manifest_Gone;
    DROP TEMPORARY TABLE IF EXISTS tmp_Manifest_Import;
    IF v_own_tx THEN COMMIT; END IF;
END //

DROP PROCEDURE IF EXISTS proc_SlabsStock_ImportBegin //
CREATE PROCEDURE proc_SlabsStock_ImportBegin()
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_SlabsStock_Import;
    CREATE TEMPORARY TABLE tmp_SlabsStock_Import (
        id        INT UNSIGNED NOT NULL,
        lenght    DOUBLE       NOT NULL,
        width     DOUBLE       NOT NULL,
        thickness DOUBLE       NOT NULL,
        stock_1   INT          NOT NULL,
        stock_2   INT          NOT NULL,
        stock     INT          NOT NULL,
        reserved  INT          NOT NULL,
        PRIMARY KEY (id)
    ) ENGINE=InnoDB;
END //

-- The staged stock figures written into their slabs.
DROP PROCEDURE IF EXISTS proc_SlabsStock_ImportApply //
CREATE PROCEDURE proc_SlabsStock_ImportApply()
    MODIFIES SQL DATA
BEGIN
    UPDATE slabs s JOIN tmp_SlabsStock_Import t ON t.id = s.id
       SET s.lenght = t.lenght, s.width = t.width, s.thickness = t.thickness, s.stock_1 = t.stock_1,
           s.stock_2 = t.stock_2, s.stock = t.stock, s.reserved = t.reserved;
    DROP TEMPORARY TABLE IF EXISTS tmp_SlabsStock_Import;
END //

DELIMITER ;
