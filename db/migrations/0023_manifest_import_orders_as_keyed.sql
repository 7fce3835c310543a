-- A manifest's import marks removed an order that its file lists in another
-- case ("so8130001" for the stored "SO8130001"): the import updated the
-- stored row through the order key, which takes no account of case, and
-- then found the order gone from the file under a binary comparison. An
-- order now counts as named by the file under the comparison of its key:
-- the order column's own collation (the staged orders come without the
-- white space around them, and the staged table's orders are of the
-- schema's collation, as the stored ones). The stored order keeps its
-- spelling; the type, colours and status are taken as the file writes them,
-- as before.

DELIMITER //

-- The staged lines of a manifest date, in line order, as
-- proc_Manifest_AddOrder adds them one by one (MyError_1: an empty order);
-- then every order that the date held before the import and that no line
-- names, as the order key compares them, is marked removed, as
-- proc_Manifest_RemoveOrder does.
CREATE OR REPLACE PROCEDURE proc_Manifest_ImportApply(IN p_date DATE)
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
                            WHERE s.`order` = o.`order`);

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
