-- A manifest's set-based import marks removed exactly the orders that the
-- per-line import does: an order stored for the date stays only when a line
-- names it exactly as it is stored. Trailing blanks count ("A1 " is not
-- "A1"), as they do where the per-line import compares the lines with the
-- stored orders.

DELIMITER //

-- The staged lines of a manifest date, in line order, as
-- proc_Manifest_AddOrder adds them one by one (MyError_1: an empty order);
-- then every order that the date held before the import and that no line
-- names exactly as it is stored is marked removed, as
-- proc_Manifest_RemoveOrder does.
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
                            WHERE s.`order` = o.`order` COLLATE utf8mb4_nopad_bin);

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

DELIMITER ;
